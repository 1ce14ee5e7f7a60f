#pragma once
// The recent-file list: up to seven picture paths, most recent first, kept in the subkey
// "Recent File List" as "File1" .. "File7".

#include <QString>
#include <QStringList>

namespace varnell {

class RecentFiles {
public:
    static constexpr int kMaxCount = 7;

    const QStringList& files() const { return files_; }
    int count() const { return files_.size(); }

    // Inserts the path at the front unless it is already listed (exact comparison), and drops
    // entries beyond seven. Returns true when the list changed.
    bool add(const QString& path);

    // Reads "File1".. in order, stopping at the first missing or empty value.
    void read();
    // Writes entry i as "File<i+1>"; stored values beyond the count stay as they are.
    void write() const;

    void setFiles(const QStringList& files) { files_ = files.mid(0, kMaxCount); }

private:
    QStringList files_;
};

inline constexpr char kRecentFileSection[] = "Recent File List";

} // namespace varnell
