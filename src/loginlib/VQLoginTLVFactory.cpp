/*
 * Makes the objects a reply is read into: the header, or any field for a type code.
 */
#include "loginlib/VQLoginTLVFactory.h"

#include <type_traits>

namespace mirevo {

std::unique_ptr<VQLoginTLVHeader> VQLoginTLVFactory::tlvHeader() { return std::make_unique<VQLoginTLVHeader>(); }

std::unique_ptr<VQLoginTLVBase> VQLoginTLVFactory::tlvWithType(int16_t type) {
  std::unique_ptr<VQLoginTLVBase> made;
  // The generic lambda lets decay_t name the concrete class; moving the field to the heap keeps it
  // alive after withType returns.
  withType(type, [&made](auto& field) { made = std::make_unique<std::decay_t<decltype(field)>>(std::move(field)); });
  return made;
}

}  // namespace mirevo
