#pragma once
// Writing an image file whole: the bytes of an encoded image to a path.

#include <string>
#include <string_view>

namespace gfx {

// Writes bytes to path. With exclusive, an existing file of that name is
// left alone and the write fails; otherwise a file is replaced and anything
// else (a pipe, a terminal, a device) simply written to. False with the
// reason (the system's error text) on failure; a partly written regular
// file is removed, never anything else.
bool WriteImageFile(std::string_view bytes, const std::string& path, bool exclusive,
                    std::string& error);

}  // namespace gfx
