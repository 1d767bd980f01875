#pragma once

namespace engine {

// Hands memory that the program has freed back to the system, where the C library keeps it for later
// allocations otherwise (after a burst of large, short-lived buffers, such as the pictures drawn at
// start-up). Does nothing where the library offers no way.
void returnFreedMemory();

} // namespace engine
