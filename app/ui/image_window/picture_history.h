#pragma once
// TPictureHistory: the undo history of one image window on Qt's undo stack. A step holds the
// window's picture and name of the other side of one change: before the change while the step
// can be undone, after it while it can be redone. Undo and redo exchange that state with the
// window's, so neither copies a picture. The steps together hold at most a memory limit; the
// oldest go first, the newest always stays. The stack's clean state is the window's saved
// state.

#include "app/core/picture/dib_image.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <cstdint>
#include <functional>
#include <memory>

namespace varnell {

// What a step changes of its window.
struct TPictureState {
    std::unique_ptr<TDIBImage> Picture;
    QString Name;
};

class TPictureHistory final : public QObject {
    Q_OBJECT
public:
    // Exchanges the window's picture and name with the state given.
    using Exchange = std::function<void(TPictureState&)>;

    TPictureHistory(Exchange exchange, int64_t limitBytes, QObject* parent = nullptr);
    ~TPictureHistory() override;

    // Records a change the window has made: `before` is what it showed until then. Redo steps
    // go; the oldest steps go while the history holds more than its limit.
    void Record(TPictureState before, const QString& text = {});
    void Undo();
    void Redo();
    bool CanUndo() const { return stack_.canUndo(); }
    bool CanRedo() const { return stack_.canRedo(); }
    // The picture before the last change that is in effect; null when there is none.
    const TDIBImage* Before() const;

    // The saved state: the window's picture equals its file.
    bool IsSaved() const { return stack_.isClean(); }
    void SetSaved(bool saved);

    void SetLimit(int64_t limitBytes);
    int64_t Limit() const { return limit_; }
    // Bytes of the pictures the steps hold.
    int64_t Bytes() const;
    int Count() const { return stack_.count(); }
    int Index() const { return stack_.index(); }
    const QUndoStack& Stack() const { return stack_; }

signals:
    // A step was recorded, undone or redone, or the saved state changed.
    void changed();

private:
    void Trim();

    Exchange exchange_;
    int64_t limit_;
    QUndoStack stack_;
};

} // namespace varnell
