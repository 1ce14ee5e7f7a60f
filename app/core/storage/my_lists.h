#pragma once
// TMyList: an owning list of records that writes itself to a stream and reads itself back.
// Descendants give the record type and override the virtual item and header operations.
//
// Stream layout: the header (empty here), a 32-bit signed item count N, then N items.
// Items are owned through unique_ptr; a null pointer is the "empty item" of the base class.

#include "binary_io.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace varnell {

// Opens path for reading and runs load on it; false when the file cannot be opened, is not a
// regular file (a named pipe is not waited for) or load fails. Never throws.
bool LoadDeviceFromFile(const QString& path, const std::function<bool(QIODevice&)>& load);
// Writes through a temporary file that replaces path only when save succeeds, so a failed save
// leaves the earlier file untouched. Never throws. error, when given, gets the errno of the
// file step that failed (0 when save itself failed).
bool SaveDeviceToFile(const QString& path, const std::function<bool(QIODevice&)>& save,
                      int* error = nullptr);

template <class Item> class TMyList {
public:
    using ItemPtr = std::unique_ptr<Item>;

    TMyList() = default;
    TMyList(const TMyList&) = delete;
    TMyList& operator=(const TMyList&) = delete;
    // Items are destroyed with the list; a descendant that overrides FreeItem calls Clear in
    // its own destructor when FreeItem must see them.
    virtual ~TMyList() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    // The item at i (null for an empty item); i must be within 0..Count()-1.
    Item* Items(int i) const { return items_.at(static_cast<size_t>(i)).get(); }
    Item* First() const { return items_.empty() ? nullptr : items_.front().get(); }
    Item* Last() const { return items_.empty() ? nullptr : items_.back().get(); }
    // Position of item, or -1 for an empty item or one not in the list.
    int IndexOf(const Item* item) const {
        if (!item)
            return -1;
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == item)
                return static_cast<int>(i);
        return -1;
    }

    // Appends item (an empty item included) and returns its position.
    int Add(ItemPtr item) {
        items_.push_back(std::move(item));
        return Count() - 1;
    }
    // Inserts item at i, clamped to 0..Count().
    void Insert(int i, ItemPtr item) {
        i = std::clamp(i, 0, Count());
        items_.insert(items_.begin() + i, std::move(item));
    }
    // Takes item i out of the list without freeing it; null when i is out of range.
    ItemPtr Extract(int i) {
        if (i < 0 || i >= Count())
            return nullptr;
        ItemPtr item = std::move(items_[static_cast<size_t>(i)]);
        items_.erase(items_.begin() + i);
        return item;
    }
    // Moves the item at from to position to; nothing when either is out of range.
    void Move(int from, int to) {
        if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
            return;
        ItemPtr item = std::move(items_[static_cast<size_t>(from)]);
        items_.erase(items_.begin() + from);
        items_.insert(items_.begin() + to, std::move(item));
    }
    void Exchange(int i, int j) {
        if (i < 0 || i >= Count() || j < 0 || j >= Count())
            return;
        std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
    }

    // When 0 <= i < Count: FreeItem of item i, then remove position i; otherwise nothing.
    void Delete(int i) {
        if (i < 0 || i >= Count())
            return;
        ItemPtr item = std::move(items_[static_cast<size_t>(i)]);
        items_.erase(items_.begin() + i);
        FreeItem(std::move(item));
    }
    void Remove(const Item* item) { Delete(IndexOf(item)); }
    void DeleteFrom(int i) {
        i = std::max(i, 0);
        while (i < Count())
            Delete(i);
    }
    void Clear() {
        while (!items_.empty())
            Delete(0);
    }

    // Clear; ReadHeader; a 32-bit count N; N times ReadItem, appending every result. Any
    // failure (a negative count included) clears the list and gives false.
    virtual bool LoadFromStream(QIODevice& stream) {
        Clear();
        try {
            if (!ReadHeader(stream))
                return false;
            const int32_t count = ReadInt32(stream);
            if (count < 0)
                throw TStreamError("negative item count");
            for (int32_t i = 0; i < count; ++i)
                items_.push_back(ReadItem(stream));
            return true;
        } catch (const std::exception&) {
            Clear();
            return false;
        }
    }
    // WriteHeader; the count; WriteItem for each item in order. Any failure gives false.
    virtual bool SaveToStream(QIODevice& stream) {
        try {
            if (!WriteHeader(stream))
                return false;
            WriteInt32(stream, Count());
            for (const ItemPtr& item : items_)
                WriteItem(stream, item.get());
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    bool LoadFromFile(const QString& path) {
        return LoadDeviceFromFile(path,
                                  [this](QIODevice& stream) { return LoadFromStream(stream); });
    }
    bool SaveToFile(const QString& path) {
        return SaveDeviceToFile(path, [this](QIODevice& stream) { return SaveToStream(stream); });
    }

    // Stored strings: a 32-bit byte count and that many 8-bit characters. They throw
    // TStreamError on a short read or write, for use inside ReadItem and WriteItem.
    static QString ReadString(QIODevice& stream) { return ReadTextString(stream); }
    static void WriteString(QIODevice& stream, const QString& text) {
        WriteTextString(stream, text);
    }

protected:
    // Disposes of one item taken out of the list (null for an empty item).
    virtual void FreeItem(ItemPtr item) { item.reset(); }
    virtual bool ReadHeader(QIODevice&) { return true; }
    virtual bool WriteHeader(QIODevice&) { return true; }
    // Reads one item; may throw (TStreamError or std::bad_alloc) to fail the load.
    virtual ItemPtr ReadItem(QIODevice&) { return nullptr; }
    // Writes one item (null for an empty item); may throw to fail the save.
    virtual void WriteItem(QIODevice&, const Item*) {}

private:
    std::vector<ItemPtr> items_;
};

} // namespace varnell
