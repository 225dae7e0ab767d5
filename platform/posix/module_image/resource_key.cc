/*
 * Decides which record answers a request for a type and name. Records are offered in file order to
 * a selector, which remembers whether the type was seen at all and holds the best match so far.
 * FindResourceRecord drives it straight from a file's bytes.
 */
#include "platform/posix/module_image/resource_key.h"

namespace kelvaron::platform::posix {
namespace {

constexpr char16_t FoldAscii(char16_t unit) {
  return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

}  // namespace

bool KeyMatches(const ResourceKey& key, const ResourceName& stored) {
  // An id and a string do not match each other, even if the string spells the number.
  if (key.isId || stored.isId) return key.isId && stored.isId && key.id == stored.id;
  if (stored.text.size() != 2 * key.text.size()) return false;
  for (std::size_t i = 0; i < key.text.size(); ++i) {
    // Joined from two bytes, low one first, as the text may lie at an odd address: 41 00 gives
    // 0x0041.
    auto unit = static_cast<char16_t>(stored.text[2 * i] | (stored.text[2 * i + 1] << 8));
    if (FoldAscii(unit) != FoldAscii(key.text[i])) return false;
  }
  return true;
}

void ResourceSelector::Offer(const ResourceRecord& record, std::size_t index) {
  if (!KeyMatches(type_, record.type)) return;
  typeSeen_ = true;
  if (!KeyMatches(name_, record.name)) return;
  // With languages 0x0407, 0x0409, 0x0409 and 0x0409 preferred, the first is taken, the second
  // replaces it and the third is dropped.
  if (found_ && (chosen_.language == language_ || record.language != language_)) return;
  found_ = true;
  chosen_ = record;
  index_ = index;
}

ResourceLookup ResourceSelector::Lookup() const {
  if (found_) return ResourceLookup::kFound;
  return typeSeen_ ? ResourceLookup::kNameNotFound : ResourceLookup::kTypeNotFound;
}

ResourceSearch FindResourceRecord(Bytes file, const ResourceKey& type, const ResourceKey& name,
                                  std::uint16_t preferredLanguage) {
  ResourceSelector selector(type, name, preferredLanguage);
  ResRecordReader reader(file);
  ResourceRecord record{};
  for (std::size_t index = 0; reader.Next(record); ++index) selector.Offer(record, index);
  // A fault anywhere in the file discards a match already made.
  if (reader.Status() != ResStatus::kOk) {
    return {reader.Status(), ResourceLookup::kTypeNotFound, {}};
  }
  return {ResStatus::kOk, selector.Lookup(), selector.Record()};
}

}  // namespace kelvaron::platform::posix
