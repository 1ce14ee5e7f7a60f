#pragma once
// The commands of an example show and the 92-byte show header. Each command kind knows its
// layout in a show file; the layouts are written and read field by field, little-endian.

#include "app/core/storage/my_lists.h"
#include "app/core/storage/stored_text.h"
#include "show_names.h"

#include <QIODevice>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace varnell {

enum class TShowCmdKind : uint8_t { Mouse = 0, Note = 1, Delay = 2, OpenFile = 3 };

// One entry of a show. The kind is fixed by the record type.
class TShowCmd {
public:
    virtual ~TShowCmd() = default;
    TShowCmdKind Kind() const { return kind_; }
    // A deep copy of the command.
    virtual std::unique_ptr<TShowCmd> Clone() const = 0;

protected:
    explicit TShowCmd(TShowCmdKind kind) : kind_(kind) {}
    TShowCmd(const TShowCmd&) = default;
    TShowCmd& operator=(const TShowCmd&) = default;

private:
    TShowCmdKind kind_;
};

// A mouse action on a screen target; 40 bytes in the file. The reserved bytes are zero when
// made here and carried through unchanged from a loaded file.
class TShowCmdMouse final : public TShowCmd {
public:
    static constexpr int FileSize = 40;
    TShowCmdMouse() : TShowCmd(TShowCmdKind::Mouse) {}
    std::unique_ptr<TShowCmd> Clone() const override;

    uint8_t Event = 0;  // TShowMouseEvent
    uint8_t Target = 0; // TShowTarget
    int32_t X = 0;
    int32_t Y = 0;
    int32_t WindowId = -1; // creation number of the image window, -1 for none
    uint8_t ScaleX = 0;    // 1: X is scaled by the horizontal reference ratio at playback
    uint8_t ScaleY = 0;    // 1: Y is scaled by the vertical reference ratio
    uint8_t Reserved1 = 0; // offset 3
    std::array<uint8_t, 20> Reserved2{}; // offsets 18..37
    std::array<uint8_t, 2> Reserved3{};  // offsets 38..39

    // Reads or writes the 40 bytes, kind byte included; TStreamError on a short read or write.
    static std::unique_ptr<TShowCmdMouse> Read(QIODevice& stream);
    void Write(QIODevice& stream) const;
};

// A pause in milliseconds; 8 bytes in the file.
class TShowCmdDelay final : public TShowCmd {
public:
    static constexpr int FileSize = 8;
    explicit TShowCmdDelay(int32_t milliseconds = 0)
        : TShowCmd(TShowCmdKind::Delay), Milliseconds(milliseconds) {}
    std::unique_ptr<TShowCmd> Clone() const override;

    int32_t Milliseconds;
    std::array<uint8_t, 3> Reserved{}; // offsets 1..3

    static std::unique_ptr<TShowCmdDelay> Read(QIODevice& stream);
    void Write(QIODevice& stream) const;
};

// Opening an image file. In memory the path is absolute; a show file holds only the name.
class TShowCmdOpenFile final : public TShowCmd {
public:
    explicit TShowCmdOpenFile(QString path = {})
        : TShowCmd(TShowCmdKind::OpenFile), Path(std::move(path)) {}
    std::unique_ptr<TShowCmd> Clone() const override;

    QString Path;
    std::array<uint8_t, 3> Reserved{}; // the three bytes after the kind
    // The stored file name's bytes and the code page they were read in: written back while the
    // file name part of Path still reads as them.
    QByteArray NameBytes;
    TCodePage NameCodePage = TCodePage::Windows1252;

    // Reads the command; the stored name, reduced to its file name part so that it can only
    // name a file of the show's folder, is put behind folder (which ends with a separator). A
    // name that is not UTF-8 reads in codePage.
    static std::unique_ptr<TShowCmdOpenFile> Read(QIODevice& stream, const QString& folder,
                                                  TCodePage codePage);
    // Writes the kind, the reserved bytes and the file name part of the path.
    void Write(QIODevice& stream) const;
};

// One text of a note, in one show language.
struct TNoteItem {
    int32_t DisplayTime = 0; // milliseconds the note stays on screen
    QString Text;
    // The text's bytes as read from a file and the code page they were read in: written back
    // while Text still reads as them.
    QByteArray TextBytes;
    TCodePage TextCodePage = TCodePage::Windows1252;
};

// The texts of one note, one item per show language in the show's language order.
class TNoteList final : public TMyList<TNoteItem> {
public:
    // Appends a copy of every item of other (empty items stay empty).
    void CopyFrom(const TNoteList& other);
    // The code pages of 8-bit notes, one per language of the show in order; notes past the
    // end are read as Windows-1252.
    void SetCodePages(QList<TCodePage> codePages) { codePages_ = std::move(codePages); }

protected:
    ItemPtr ReadItem(QIODevice& stream) override;
    void WriteItem(QIODevice& stream, const TNoteItem* item) override;

private:
    QList<TCodePage> codePages_;
};

// An explanatory note: the kind byte, then the note list (count and items) in the file.
class TShowCmdNote final : public TShowCmd {
public:
    TShowCmdNote() : TShowCmd(TShowCmdKind::Note) {}
    std::unique_ptr<TShowCmd> Clone() const override;

    TNoteList Notes;

    static std::unique_ptr<TShowCmdNote> Read(QIODevice& stream, const QList<TCodePage>& codePages);
    void Write(QIODevice& stream);
};

// The 92-byte header of a show, identical in memory and in the file.
struct TShowHeader {
    static constexpr int FileSize = 92;
    static constexpr int TitleSize = 71;

    int32_t Version = 0;
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    int32_t RefWidth = 0;                   // left position of the main window's BevelExampleBase
    int32_t RefHeight = 0;                  // height of the main window's BottomPanel
    uint8_t WindowState = 0;                // 0 normal, 1 minimised, 2 maximised
    std::array<uint8_t, TitleSize> Title{}; // zero-terminated text, all zero when recorded

    // The title up to its first zero byte; a title that is not UTF-8 reads in codePage.
    QString TitleText(TCodePage codePage = TCodePage::Windows1252) const;

    static TShowHeader Read(QIODevice& stream);
    void Write(QIODevice& stream) const;
};

} // namespace varnell
