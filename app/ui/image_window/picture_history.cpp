#include "picture_history.h"

#include <QSignalBlocker>
#include <QUndoCommand>

namespace varnell {

namespace {

int64_t BytesOf(const TDIBImage* picture) {
    return picture ? int64_t(picture->HeaderSize()) + picture->ImageSize() : 0;
}

// One change of the window's picture. The state is shared so that the history can move a
// step's state into a new step when it drops older ones.
class TPictureStep final : public QUndoCommand {
public:
    TPictureStep(const TPictureHistory::Exchange& exchange, std::shared_ptr<TPictureState> state,
                 const QString& text)
        : QUndoCommand(text), exchange_(exchange), state_(std::move(state)) {}

    // The change is made before it is recorded: the push's redo has nothing to do.
    void redo() override {
        if (recorded_)
            exchange_(*state_);
        recorded_ = true;
    }
    void undo() override { exchange_(*state_); }

    const std::shared_ptr<TPictureState>& State() const { return state_; }

private:
    const TPictureHistory::Exchange& exchange_;
    std::shared_ptr<TPictureState> state_;
    bool recorded_ = false;
};

const TPictureStep& StepAt(const QUndoStack& stack, int index) {
    return *static_cast<const TPictureStep*>(stack.command(index));
}

} // namespace

TPictureHistory::TPictureHistory(Exchange exchange, int64_t limitBytes, QObject* parent)
    : QObject(parent), exchange_(std::move(exchange)), limit_(limitBytes) {
    connect(&stack_, &QUndoStack::indexChanged, this, &TPictureHistory::changed);
    connect(&stack_, &QUndoStack::cleanChanged, this, &TPictureHistory::changed);
}

TPictureHistory::~TPictureHistory() {
    // The stack empties itself as it goes; its window is going too and hears nothing of it.
    QObject::disconnect(&stack_, nullptr, this, nullptr);
}

void TPictureHistory::Record(TPictureState before, const QString& text) {
    stack_.push(
        new TPictureStep(exchange_, std::make_shared<TPictureState>(std::move(before)), text));
    Trim();
}

void TPictureHistory::Undo() {
    stack_.undo();
}

void TPictureHistory::Redo() {
    stack_.redo();
}

const TDIBImage* TPictureHistory::Before() const {
    if (!stack_.canUndo())
        return nullptr;
    return StepAt(stack_, stack_.index() - 1).State()->Picture.get();
}

void TPictureHistory::SetSaved(bool saved) {
    if (saved)
        stack_.setClean();
    else
        stack_.resetClean();
}

void TPictureHistory::SetLimit(int64_t limitBytes) {
    limit_ = limitBytes;
    Trim();
}

int64_t TPictureHistory::Bytes() const {
    int64_t total = 0;
    for (int i = 0; i < stack_.count(); ++i)
        total += BytesOf(StepAt(stack_, i).State()->Picture.get());
    return total;
}

void TPictureHistory::Trim() {
    // Only when every step can be undone (right after a push): the oldest ones can then go.
    if (stack_.index() != stack_.count())
        return;
    int64_t total = Bytes();
    int drop = 0;
    while (total > limit_ && stack_.count() - drop > 1)
        total -= BytesOf(StepAt(stack_, drop++).State()->Picture.get());
    if (drop == 0)
        return;
    // QUndoStack drops its oldest commands only by a count fixed while it is empty, so the
    // kept steps go into it afresh; their states move, no picture is copied.
    struct Kept {
        std::shared_ptr<TPictureState> state;
        QString text;
    };
    std::vector<Kept> kept;
    for (int i = drop; i < stack_.count(); ++i)
        kept.push_back({StepAt(stack_, i).State(), stack_.text(i)});
    const int clean = stack_.cleanIndex();
    {
        const QSignalBlocker quiet(stack_);
        stack_.clear();
        if (clean < drop)
            stack_.resetClean(); // the saved state went with the dropped steps
        for (size_t i = 0; i < kept.size(); ++i) {
            stack_.push(new TPictureStep(exchange_, std::move(kept[i].state), kept[i].text));
            if (clean == drop + int(i) + 1)
                stack_.setClean();
        }
    }
    emit changed();
}

} // namespace varnell
