#pragma once
// The icons of the file dialog: the data folder, the download folder and the
// root get their own, and files the icon of their exchange type.

#include <QFileIconProvider>

class IconProvider : public QFileIconProvider
{
public:
    IconProvider() = default;
    ~IconProvider() override;

    QIcon icon(QFileIconProvider::IconType type) const override;
    QIcon icon(const QFileInfo &info) const override;

    // The two pictures drawn by the program itself: a stack of discs for a
    // data database (32 x 32, grey) and the emblem for the Hong Kong
    // workbooks (56 x 70).
    static QPixmap databasePicture();
    static QPixmap hongKongPicture();

private:
    QIcon folderIcon(const QFileInfo &info) const;
};
