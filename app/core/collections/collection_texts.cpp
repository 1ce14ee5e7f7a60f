/*
 * Builds display strings and text positions from collection data, without keeping any state. The
 * functions are independent of each other, and each result follows from its arguments, though a
 * relative path is resolved against the current directory.
 */
#include "collection_texts.h"

#include "app/core/texts/text_positions.h"

#include <QDir>
#include <QFileInfo>

namespace varnell {

QString PaletteEntryHint(uint32_t color, const QString& comment) {
    qsizetype end = comment.size();
    // The earlier of the two break characters wins, whichever kind it is: "ab\r\ncd" ends at 2,
    // and a comment without breaks keeps its full length.
    for (QChar breakChar : {QChar(u'\r'), QChar(u'\n')}) {
        const qsizetype at = comment.indexOf(breakChar);
        if (at >= 0 && at < end)
            end = at;
    }
    QString line = comment.left(std::min<qsizetype>(end, kHintLineLength));
    if (!line.isEmpty())
        line += QLatin1Char('\n');
    // The numbers are filled in before the comment line is joined on, so a "%1" typed in a comment
    // is left alone.
    return line + QStringLiteral("R:%1, G:%2, B:%3")
                      .arg(RedOf(color))
                      .arg(GreenOf(color))
                      .arg(BlueOf(color));
}

int CollectionStatusTextPosition(TPaletteStatus status) {
    switch (status) {
    case TPaletteStatus::WrongSignature:
        return CommonText::NotACollectionFile;
    case TPaletteStatus::UnsupportedVersion:
        return CommonText::CollectionVersionNotSupported;
    case TPaletteStatus::ReadError:
        return CommonText::CollectionCannotBeRead;
    case TPaletteStatus::WriteError:
        return CommonText::CollectionCannotBeWritten;
    case TPaletteStatus::NoError:
        break;
    }
    return -1;
}

QString OrganizerCaption(const QString& formCaption, const QString& fileName,
                         const QString& collectionsFolder) {
    if (fileName.isEmpty())
        return formCaption;
    const QFileInfo file(fileName);
    // Both folders are made absolute and cleaned, then compared as text, so symbolic links are not
    // resolved here.
    const QString folder = QDir::cleanPath(file.absolutePath());
    const bool inCollections =
        !collectionsFolder.isEmpty() &&
        folder.compare(QDir::cleanPath(QFileInfo(collectionsFolder).absoluteFilePath()),
                       Qt::CaseSensitive) == 0;
    // Only the last extension goes: "a.b.col" is shown as "a.b".
    const QString name = file.completeBaseName();
    const QString shown = inCollections ? name : QDir(file.path()).filePath(name);
    return formCaption + QStringLiteral(" - ") + QDir::toNativeSeparators(shown);
}

} // namespace varnell
