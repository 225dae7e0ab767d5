// Fuzz target for the readers of module images: any bytes, read as an ELF
// file whose resource section is then read as a .res file, and read as a
// .res file straight away. Every span that the readers give must lie inside
// the input, and every byte of it is read, so that AddressSanitizer sees any
// read outside.
//
// `make fuzz` builds it in build/fuzz (tests/fuzz/CMakeLists.txt) and runs it
// with its seeds; by hand, once it is built:
//   build/fuzz/bin/res_reader_fuzzer -max_total_time=60 CORPUS_FOLDER
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/posix/module_image/elf_section.h"
#include "platform/posix/module_image/res_reader.h"
#include "platform/posix/module_image/resource_key.h"

namespace {

using kelvaron::platform::Bytes;

volatile std::uint8_t sink;

// Stops the run when part lies outside whole, and reads all of part.
void Touch(Bytes whole, Bytes part) {
  if (part.empty()) return;
  if (part.data() < whole.data() || part.size() > whole.size() ||
      part.data() + part.size() > whole.data() + whole.size()) {
    std::abort();
  }
  std::uint8_t sum = 0;
  for (std::uint8_t byte : part) sum = static_cast<std::uint8_t>(sum + byte);
  sink = sum;
}

void ReadRes(Bytes file) {
  using namespace kelvaron::platform::posix;
  ResRecordReader reader(file);
  ResourceRecord record{};
  while (reader.Next(record)) {
    Touch(file, record.type.text);
    Touch(file, record.name.text);
    Touch(file, record.data);
  }
  const ResourceKey types[] = {ResourceKey::Named(u"REGISTRY"), ResourceKey::Named(u"typelib"),
                               ResourceKey::Id(16), ResourceKey::Named(u"")};
  const ResourceKey names[] = {ResourceKey::Id(101), ResourceKey::Id(1), ResourceKey::Named(u"A")};
  for (const ResourceKey& type : types) {
    for (const ResourceKey& name : names) {
      ResourceSearch search = FindResourceRecord(file, type, name);
      if (search.status == ResStatus::kOk && search.lookup == ResourceLookup::kFound) {
        Touch(file, search.record.data);
      }
    }
  }
  static_cast<void>(CheckResFile(file));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvaron::platform::posix;
  Bytes input(data, size);
  ElfSection section = FindElfSection(input, ".kelvaron_res");
  if (section.status == ElfStatus::kFound) {
    Touch(input, section.bytes);
    ReadRes(section.bytes);
  } else if (!section.bytes.empty()) {
    std::abort();
  }
  ReadRes(input);
  return 0;
}
