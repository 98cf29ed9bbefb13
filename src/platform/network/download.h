#pragma once

#include <string>

// Reading a web address, and whether the machine is on line. Qt Network does
// the work, behind this header, so that the engines that call it stay free of
// Qt. A Qt application object must exist (the program always has one).

// Reads the whole answer at address as text, always from the server (no
// cache), through the system's proxy settings, with the program's file name as
// the user agent. Each block of 1025 bytes ends at its first zero byte; the
// text is taken as UTF-8 when it is valid UTF-8, else as Windows-1252.
// Raises EOvError "Unable to initialize WinInet" without a Qt application and
// "Cannot open URL <address>" when no server answers; an HTTP error page is
// an answer and is returned.
std::string Download_URL_Text(const std::string& address);

// True unless the system's network information reports no connection beyond
// this machine; true as well when no network information is available.
bool Is_Internet_Connected();
