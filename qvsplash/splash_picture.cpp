// The splash's pictures: the product picture, the captured screen and the
// blended frame of each paint.
#include "qvsplash/splash_picture.h"

namespace qv::splash {

DibPtr SplashPicture::load(const std::string &path) { return DibPtr(LoadDibToFile(path.c_str())); }

SplashPicture::SplashPicture(DibPtr picture, DibPtr work) : picture_(std::move(picture)), work_(std::move(work))
{
    // A capture of another size cannot take the blend.
    if (work_ && (!picture_ || GetDibWidth(work_.get()) != width() || GetDibHeight(work_.get()) != height() ||
                  GetDibBitCount(work_.get()) != 24))
        work_.reset();
}

int SplashPicture::width() const { return picture_ ? GetDibWidth(picture_.get()) : 0; }
int SplashPicture::height() const { return picture_ ? GetDibHeight(picture_.get()) : 0; }

const DibBlock *SplashPicture::frame(double opacity, int screen_bits)
{
    if (!picture_)
        return nullptr;
    if (screen_bits <= 8 || !work_)
        return picture_.get();
    if (!DibTranslucentBlt(work_.get(), 0, 0, width(), height(), picture_.get(), 0, 0, opacity, 1))
        return picture_.get();
    return work_.get();
}

} // namespace qv::splash
