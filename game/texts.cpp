/*
 * Storage for the texts array; every entry starts empty.
 */
#include "texts.h"

std::array<std::string, textcount> texts;
