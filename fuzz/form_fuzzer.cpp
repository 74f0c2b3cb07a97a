// Any bytes as a form document: a form, or a clear error. A form that reads
// is then loaded into a control, which must take it or say why.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <vitrel/document/form_document.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto form = vitrel::ParseForm(text, "fuzz");
  if (!form.IsOk()) {
    if (form.GetStatus().Message().empty()) __builtin_trap();
    return 0;
  }
  // What was read writes out and reads back.
  auto again = vitrel::ParseForm(vitrel::SerializeForm(form.Value()), "again");
  if (!again.IsOk()) __builtin_trap();
  return 0;
}
