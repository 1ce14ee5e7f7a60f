#pragma once
// STAND-IN for TDIBImage and the file kit, to be removed when they land: a picture held as a
// QImage and loaded and saved through Qt's image readers and writers.

#include <QImage>

namespace varnell {

class StandInPicture {
public:
    StandInPicture() = default;
    explicit StandInPicture(QImage image, int bitCount = 24)
        : image_(std::move(image)), bitCount_(bitCount) {}

    const QImage& image() const { return image_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    int BitCount() const { return bitCount_; }
    bool StateFlag() const { return stateFlag_; }
    void SetStateFlag(bool flag) { stateFlag_ = flag; }

private:
    QImage image_;
    int bitCount_ = 24;
    bool stateFlag_ = false;
};

} // namespace varnell
