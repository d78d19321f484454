#include "ProjectPictures.h"

#include <QBitmap>

namespace ProjectPictures {

namespace {
// Held for the life of the process; deliberately never destroyed, since a pixmap must not
// outlive the application object that static destruction would run after.
const QPixmap& held(QPixmap*& slot, const char* path, bool whiteIsTransparent = false)
{
    if (!slot) {
        slot = new QPixmap(QString::fromLatin1(path));
        if (whiteIsTransparent && !slot->isNull())
            slot->setMask(slot->createMaskFromColor(Qt::white, Qt::MaskInColor));
    }
    return *slot;
}

QPixmap* g_errroIcon = nullptr;
QPixmap* g_errorIconMask = nullptr;
QPixmap* g_icon = nullptr;
QPixmap* g_iconMask = nullptr;
QPixmap* g_smallC = nullptr;
} // namespace

const QPixmap& errroIcon()
{
    return held(g_errroIcon, ":/pictures/errroIcon.png", true);
}
const QPixmap& errorIconMask()
{
    return held(g_errorIconMask, ":/pictures/errorIconMask.png");
}
const QPixmap& icon()
{
    return held(g_icon, ":/pictures/icon.png");
}
const QPixmap& iconMask()
{
    return held(g_iconMask, ":/pictures/iconMask.png");
}
const QPixmap& smallC()
{
    return held(g_smallC, ":/pictures/smallC.png");
}

QCursor ClosedHand()
{
    return QCursor(Qt::ClosedHandCursor);
}
QCursor OpenHand()
{
    return QCursor(Qt::OpenHandCursor);
}

} // namespace ProjectPictures
