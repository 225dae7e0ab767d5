// The component's ids, written out once for the tests that name them. A test
// that holds the product's constants or a type library against these finds
// a wrong id, which a value read from the product's own constant could not.
// Each is made as whichever 16-byte GUID record the test uses: the
// platform's, or the system's beside the Windows headers.
#pragma once

namespace kelvaron::test_ids {

// {3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}, the type library KELVARONLib.
template <typename Guid>
constexpr Guid LibraryId() {
  return {0x3F6B2A10, 0x7C41, 0x4E9D, {0xA5, 0xB2, 0x6D, 0x18, 0xC0, 0xE4, 0xF7, 0xA3}};
}

// {3F6B2A1C-7C41-4E9D-A5B2-6D18C0E4F7A3}, the interface IPrograms.
template <typename Guid>
constexpr Guid ProgramsInterfaceId() {
  return {0x3F6B2A1C, 0x7C41, 0x4E9D, {0xA5, 0xB2, 0x6D, 0x18, 0xC0, 0xE4, 0xF7, 0xA3}};
}

// {3F6B2A1E-7C41-4E9D-A5B2-6D18C0E4F7A3}, the interface IPrograms2.
template <typename Guid>
constexpr Guid Programs2InterfaceId() {
  return {0x3F6B2A1E, 0x7C41, 0x4E9D, {0xA5, 0xB2, 0x6D, 0x18, 0xC0, 0xE4, 0xF7, 0xA3}};
}

// {3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}, the class Programs.
template <typename Guid>
constexpr Guid ProgramsClassId() {
  return {0x3F6B2A1D, 0x7C41, 0x4E9D, {0xA5, 0xB2, 0x6D, 0x18, 0xC0, 0xE4, 0xF7, 0xA3}};
}

}  // namespace kelvaron::test_ids
