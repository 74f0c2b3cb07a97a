// Draws a Crystal button on the headless host, moves the pointer over it and
// clicks it, printing what the control drew and raised, and saves the face
// it shows last as a PPM picture (its transparent corners in white).
//   headless_button [OUT.ppm]
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/host/headless/headless_host.h>

namespace {

// The state drawn last and the events raised since the last call.
void Report(vitrel::headless::HeadlessHost& host, const char* what) {
  std::cout << what << ": " << *vitrel::NameOf(host.PaintedStates().back());
  for (vitrel::ButtonEvent event : host.Events()) std::cout << ' ' << *vitrel::NameOf(event);
  std::cout << '\n';
  host.ClearTrace();
}

bool SavePpm(const vitrel::Image& image, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      vitrel::Color pixel = image.At(x, y);
      if (pixel == vitrel::kMaskColor) pixel = vitrel::Color::FromRgb(255, 255, 255);
      const char rgb[3] = {static_cast<char>(pixel.Red()), static_cast<char>(pixel.Green()),
                           static_cast<char>(pixel.Blue())};
      out.write(rgb, 3);
    }
  }
  return static_cast<bool>(out);
}

// Stops the program at a failed operation, saying why.
void Check(const vitrel::Status& status) {
  if (status.IsOk()) return;
  std::cerr << "headless_button: " << status.Message() << '\n';
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  vitrel::headless::HeadlessHost host;
  vitrel::MemoryPropertyBag bag;  // what a document of yours stored
  bag.Set("Caption", std::string("Save"));
  bag.Set("Style", static_cast<std::int32_t>(vitrel::eStyle::Crystal));
  Check(host.Open(bag));
  Check(host.Tick());  // the control's timer runs from creation
  Report(host, "opened");
  Check(host.MovePointer(40, 30));
  Report(host, "pointer over it");
  Check(host.Press());
  Report(host, "pressed");
  Check(host.Release());
  Report(host, "released");
  const vitrel::Image& face = host.Visible();
  std::cout << "shows " << face.width << 'x' << face.height << '\n';
  if (argc > 1 && !SavePpm(face, argv[1])) {
    std::cerr << "headless_button: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
