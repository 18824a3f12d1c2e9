#pragma once
// The table of built-in pictures; its contents are painted at build time.

constexpr int iconPictureCount = 92;

struct IconPicture
{
    int id;
    const unsigned char *data; // PNG
    int size;
    const unsigned char *onData; // PNG of the On state, or null
    int onSize;
};

extern const IconPicture iconPictures[iconPictureCount];
