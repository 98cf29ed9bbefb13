#pragma once

#include <memory>
#include <string>

class QString;
class TOVMemoryStream;

// Memory streams on the clipboard under the program's private formats, for
// copy, cut and paste between windows of the program. A format is named as
// the program registers it; on the clipboard it is a MIME type of its own.

// Pattern elements of the pattern designer (XML).
inline constexpr const char* CF_OV_PAT = "CF_OV_PAT";
// Objects of the 2D plot viewer.
inline constexpr const char* CF_ORV_OBJECTS = "CF_ORV_OBJECTS";
// Objects of the page editor.
inline constexpr const char* CF_OVR_OBJECTS = "CF_OVR_OBJECTS";
// The cut-out record of the 3D viewer.
inline constexpr const char* CF_S3DCUTOUT = "S3DCUTOUT";

// "application/x-orvane-" and the name in lower case, "_" as "-", without a
// leading "CF_": "CF_OV_PAT" is "application/x-orvane-ov-pat".
QString Clipboard_Mime_Type(const std::string& Format);

// Whether the clipboard holds data of the format.
bool Clipboard_Has_Format(const std::string& Format);
// Places the stream's whole content on the clipboard under the format; false
// for a null stream or when the clipboard cannot take it.
bool Stream_To_Clipboard(const std::string& Format, const TOVMemoryStream* Stream);
// A new stream positioned at 0 holding a copy of the clipboard's data of the
// format; null when the clipboard lacks it. The caller owns it.
std::unique_ptr<TOVMemoryStream> Clipboard_To_Stream(const std::string& Format);
