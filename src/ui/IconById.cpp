/*
 * Builds an icon in two steps: it looks up the built-in picture by id, then lets the desktop theme
 * replace it where themeNames has a name. The PNG bytes are decoded anew at each call. An id is
 * also the position in themeNames, so inserting or removing a name there shifts the theme icon of
 * every later id.
 */
#include "ui/IconById.h"

#include "ui/IconPictures.h"

#include <QPixmap>

namespace {

// freedesktop names of the icons that a theme may provide; null: built-in only.
const char *const themeNames[iconPictureCount] = {
    "edit-cut", "edit-copy", "edit-paste", "edit-undo", "edit-redo",
    "edit-delete", "edit-clear", "edit-find", nullptr, nullptr,
    "format-text-bold", "format-text-italic", "format-text-underline",
    "format-text-strikethrough", "format-justify-left", "format-justify-center",
    "format-justify-right", nullptr, nullptr, "document-open",
    "document-new", "window-close", nullptr, nullptr, nullptr,
    "document-save", "document-print", "document-print-preview", "system-help", "go-home",
    nullptr, nullptr, nullptr, nullptr, "media-playback-start",
    "go-down", "go-up", "go-next", "go-previous", "zoom-in",
    "zoom-out", nullptr, nullptr, "view-fullscreen", "input-keyboard",
    "input-tablet", nullptr, nullptr, "x-office-document", "x-office-spreadsheet",
    nullptr, nullptr, "video-x-generic", "image-x-generic", "applications-internet",
    "folder",
};

QPixmap pixmapOf(const unsigned char *data, int size)
{
    QPixmap pixmap;
    pixmap.loadFromData(data, static_cast<uint>(size), "PNG");
    return pixmap;
}

const IconPicture *pictureOf(int id)
{
    for (const IconPicture &picture : iconPictures) {
        if (picture.id == id)
            return &picture;
    }
    return nullptr;
}

} // namespace

QIcon iconById(int id)
{
    // An id without a picture returns before it can index themeNames, so the ids in the picture
    // table must stay from 0 to 91.
    const IconPicture *picture = pictureOf(id);
    if (!picture)
        return QIcon();
    QIcon icon;
    if (picture->onData) {
        icon.addPixmap(pixmapOf(picture->data, picture->size), QIcon::Normal, QIcon::Off);
        icon.addPixmap(pixmapOf(picture->onData, picture->onSize), QIcon::Normal, QIcon::On);
    } else {
        icon = QIcon(pixmapOf(picture->data, picture->size));
    }
    // The built-in icon is what fromTheme returns when the theme lacks the name. Ids 56 to 91 have
    // no initializer and are therefore null.
    if (const char *name = themeNames[id])
        return QIcon::fromTheme(QLatin1String(name), icon);
    return icon;
}
