#include "battleui/pending_screens.h"

