// The fixed sizes of a registry script's run.
#pragma once

namespace kelvaron::registration {

// Bytes of the buffer that every token is read into, its NUL included.
inline constexpr int kTokenCapacity = 4096;
// Bytes of the buffer of a value's name after "Val", and of a key entry's
// name kept for its removal.
inline constexpr int kNameCapacity = 260;
// Bytes of a replacement marker's name, its NUL included: 31 at most.
inline constexpr int kMarkerNameCapacity = 32;
// Blocks nested deeper than this are refused: the registry keeps no deeper
// trees (512 levels on Windows), and each level is a frame of the stack.
inline constexpr int kMaxBlockDepth = 512;

}  // namespace kelvaron::registration
