/*
 * Lays out a type's nodes as linked TYPEDESCs without allocating. ExtraLevels gives the room to
 * plan, and FillTypeDesc then puts node 0 in first and node i + 1 in extra[i]. A pointer to a
 * pointer to VT_I4 has three nodes, so it needs two extra levels.
 */
#include "platform/posix/runtime/type_objects/type_desc_fill.h"

namespace kelvaron::runtime {

std::size_t ExtraLevels(const TypeModel& type) {
  return type.nodes.empty() ? 0 : type.nodes.size() - 1;
}

void FillTypeDesc(const TypeModel& type, platform::TYPEDESC* first, platform::TYPEDESC* extra) {
  // A type without nodes keeps these values and reads as VT_EMPTY.
  first->vt = platform::VT_EMPTY;
  first->lptdesc = nullptr;
  platform::TYPEDESC* level = first;
  for (std::size_t i = 0; i < type.nodes.size(); ++i) {
    const TypeNode& node = type.nodes[i];
    level->vt = node.vt;
    // A user-defined type ends the chain. Its reference shares a union with lptdesc, so lptdesc
    // must not be written after it.
    if (node.vt == platform::VT_USERDEFINED) {
      level->hreftype = node.href;
      return;
    }
    if (i + 1 == type.nodes.size()) {
      level->lptdesc = nullptr;
      return;
    }
    // A pointer or safe array: the next level is what it points at.
    level->lptdesc = &extra[i];
    level = &extra[i];
  }
}

}  // namespace kelvaron::runtime
