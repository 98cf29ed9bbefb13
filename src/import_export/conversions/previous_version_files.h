#pragma once

#include <string>

// Files of the previous major version converted into the current formats.
// The project converter program writes a script that runs these one file at
// a time; the datasheet and plot viewers convert the same files on opening.

// An older binary 2D plot file (".vq6") into a current plot file. Files of
// the formats D, E and F are converted; one older than those, one of an
// unknown kind or one that cannot be read is refused with the error "<name>
// is an old Scenaro (pre 7/21/99).  Unable to process." and nothing is
// written; a current plot file is left alone, without a message.
// The conversion goes through a temporary file, so output may name input,
// and a conversion that fails part way (EOvError) leaves output as it was.
enum class TOld_Plot_Conversion { Converted, Already_Current, Refused };
TOld_Plot_Conversion Convert_Old_2D_Plot_File(const std::string& input, const std::string& output);

// An older 3D scene XML file (".s3dxml") into a scene file (".Du3Z"): the
// current scene reader accepts the older layout, so the bytes are copied
// unchanged, once the input has been read as an XML document whose root is
// the scene element S3D. Raises EOvError naming the input and what it holds
// instead (nothing, no XML, another root), before anything is written;
// EOsError when the input cannot be read or the output not written; the
// output is either its old self or the whole copy.
void Convert_3D_Xml_File(const std::string& input, const std::string& output);

// An older datasheet (".atd" or an earlier datasheet XML) loaded, which
// converts it, and saved in the current datasheet format. False when the
// input does not exist (nothing written); a document of no datasheet
// format raises EOvError.
bool Convert_Datasheet_File(const std::string& input, const std::string& output);
