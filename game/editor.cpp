#include "editor.h"

teditor editor;
