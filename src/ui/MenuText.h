#pragma once
// The text of every menu and menu entry of the main window, selected by its
// menu id and translated anew at each call; a few other windows borrow the
// same words ("Neu", "Datei", "Import...").

#include <QString>

QString menuText(int id);
