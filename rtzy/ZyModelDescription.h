#pragma once

// The model writer's text description. One statement a line; "#" starts a comment; names are the
// rest of the line after the keyword, so they may hold spaces.
//
//   model <name>            the model's (or prop group's) name
//   mesh <name>             starts a mesh: a prop, or an element of a prop set
//   texture <name>          the mesh's texture record, e.g. "door.bmp" (none when absent)
//   translate <x> <y> <z>   the placement: matrix elements 12, 13, 14
//   matrix <16 numbers>     the whole placement matrix, in the file's row order
//   value <n>               the mesh record's trailing 32-bit value
//   v <x> <y> <z>           a vertex
//   vt <u> <v>              the texture coordinate of the next vertex that has none
//   f <a> <b> <c>           a triangle of 0-based vertex indices of the current mesh
//   quad <a> <b> <c> <d>    two triangles: a b c and a c d
//
// Indices must name vertices declared before the end of the mesh; a mesh may not have more
// texture coordinates than vertices.

#include "rtzy/rtzyModel.h"

#include <string>
#include <string_view>

// Fills an empty model from a description; false with "line N: ..." in error on a mistake.
bool ParseModelDescription(std::string_view text, rtzyModel& model, std::string& error);

// Reads a description file and writes the model file (replacing it atomically); false with
// error set when either step fails.
bool WriteModelFromDescription(const std::string& descriptionPath, const std::string& modelPath, std::string& error);
