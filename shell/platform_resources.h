// The font and the pictures of resources/, handed to the platform layer at the program's start.
#pragma once

namespace lumora {

// Renders the font and parses the pictures once; they are part of the program, so a fault in
// them ends it with a message.
void GivePlatformItsResources();

}  // namespace lumora
