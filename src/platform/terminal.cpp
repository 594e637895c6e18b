// Replaced by the ncursesw presenter.
#include "platform/terminal.h"
