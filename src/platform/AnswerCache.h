#pragma once
// One yes-or-no answer about data that comes with the system, kept in a small file beside the
// identity of that data, so that a later start reads it back instead of loading the data again.
#include <string>

namespace platform {

// The answer kept in file for identity; else ask()'s, which is then kept there (a file
// written whole and renamed into place, in a folder made as needed). With an empty identity
// or file nothing is read or kept; a file that cannot be read, holds another identity or is
// damaged is asked past and written anew. Nothing of this is ever an error the user sees.
bool cachedAnswer(const std::string& file, const std::string& identity, bool (*ask)());

}  // namespace platform
