// Small helpers of the frame windows.
#pragma once

#include <string>

// Replaces each of  " * / : < > ? \ |  by '_' in place, byte by byte.
void MakeValidFileName(std::string& name);
