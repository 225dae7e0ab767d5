// Choosing a resource: the type and name that a caller asks for, and the
// record that answers them: of the records of that type and name, the one in
// the preferred language, else the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/posix/module_image/res_reader.h"

namespace kelvaron::platform::posix {

// U.S. English, the language of the module's own resources.
constexpr std::uint16_t kPreferredLanguage = 0x0409;

// A type or name asked for: an integer id, or a string, which matches a
// stored string that differs from it at most in the case of ASCII letters
// (resource compilers store names in capitals).
struct ResourceKey {
  bool isId;
  std::uint16_t id;
  std::u16string_view text;

  static ResourceKey Id(std::uint16_t id) { return {true, id, {}}; }
  static ResourceKey Named(std::u16string_view text) { return {false, 0, text}; }
};

bool KeyMatches(const ResourceKey& key, const ResourceName& stored);

enum class ResourceLookup { kFound, kTypeNotFound, kNameNotFound };

// Takes the records one by one and keeps the one that answers type and name.
class ResourceSelector {
 public:
  ResourceSelector(const ResourceKey& type, const ResourceKey& name,
                   std::uint16_t preferredLanguage = kPreferredLanguage)
      : type_(type), name_(name), language_(preferredLanguage) {}

  // Considers record, the index-th of those offered.
  void Offer(const ResourceRecord& record, std::size_t index);

  ResourceLookup Lookup() const;
  // The record chosen and its index, when lookup() is kFound.
  const ResourceRecord& Record() const { return chosen_; }
  std::size_t Index() const { return index_; }

 private:
  ResourceKey type_;
  ResourceKey name_;
  std::uint16_t language_;
  bool typeSeen_ = false;
  bool found_ = false;
  ResourceRecord chosen_{};
  std::size_t index_ = 0;
};

struct ResourceSearch {
  ResStatus status;       // of the whole file; kOk when it was read to the end
  ResourceLookup lookup;  // when status is kOk
  ResourceRecord record;  // when lookup is kFound
};

// Reads the whole of file and chooses the record of type and name.
ResourceSearch FindResourceRecord(Bytes file, const ResourceKey& type, const ResourceKey& name,
                                  std::uint16_t preferredLanguage = kPreferredLanguage);

}  // namespace kelvaron::platform::posix
