#pragma once
// The program's icons by number: the desktop theme's icon where one is named,
// the built-in picture otherwise.

#include <QIcon>

QIcon iconById(int id);
