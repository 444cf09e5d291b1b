// The splash's pictures: the loaded product picture, the work DIB that holds
// the captured screen behind it, and the frame each paint shows (the picture
// blended once more into the work DIB). Plain C++ over qvdib, no Qt header.
// Private to qvsplash and its tests.
#ifndef QVSPLASH_SPLASH_PICTURE_H
#define QVSPLASH_SPLASH_PICTURE_H

#include "qvdib/qvdib.h"

#include <memory>
#include <string>

namespace qv::splash {

struct DibDeleter {
    void operator()(DibBlock *dib) const { DestroyDib(dib); }
};
using DibPtr = std::unique_ptr<DibBlock, DibDeleter>;

class SplashPicture {
public:
    // LoadDibToFile: null for a missing, compressed, truncated or otherwise
    // unreadable BMP (the launcher then shows no splash).
    static DibPtr load(const std::string &path);

    // Takes the picture and the capture of the screen behind it (null where
    // the screen cannot be read: the window then fades by its opacity).
    SplashPicture(DibPtr picture, DibPtr work);

    int width() const;
    int height() const;
    bool has_work() const { return work_ != nullptr; }
    const DibBlock *picture() const { return picture_.get(); }
    const DibBlock *work() const { return work_.get(); }

    // The DIB one paint shows. On a screen of more than 8 bits with a work
    // DIB, the picture is blended into the work DIB at the opacity first
    // (each paint on top of the last); otherwise the picture itself.
    const DibBlock *frame(double opacity, int screen_bits);

private:
    DibPtr picture_;
    DibPtr work_;
};

// The top-left corner that centres a picture on a desktop.
inline int centred(int desktop, int picture) { return (desktop - picture) / 2; }

} // namespace qv::splash

#endif
