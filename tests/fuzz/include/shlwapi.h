// Stand-in: StrToIntA as Windows reads it (an optional minus sign and leading
// decimal digits, 0 without digits).
#pragma once

int StrToIntA(const char* text);
