#pragma once

// The recorded frame hashes: every style in every state over a table of
// sizes and looks, each frame reduced to one hash. frame_hash_test compares
// what the renderers and the control paint now with the table;
// print_frame_hashes prints the table as painted now.
//
// A frame is painted the way the control paints it into a buffer that starts
// in the mask colour (as after a resize): the style's renderer, then caption,
// picture and publishing. The hashes were recorded from the renderers before
// they were rewritten for speed (commit 6639ac0); after an intended change of
// look, run build/tests/print_frame_hashes and replace the rows that changed,
// saying why in the commit.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include <vitrel/base/numeric.h>
#include <vitrel/render/caption.h>
#include <vitrel/render/face.h>
#include <vitrel/render/styles.h>
#include "tests/render_support.h"
#include "tests/support.h"

namespace vitrel::frame_hashes {


enum class Look : std::uint8_t {
  kDefault = 0,  // the colours and caption of a new instance
  kCustom = 1,   // other colours (one a system colour), another container colour and caption
  kPicture = 2,  // default colours, a half-transparent picture left of a caption
};

inline const char* NameOf(Look look) {
  switch (look) {
    case Look::kDefault: return "default";
    case Look::kCustom: return "custom";
    case Look::kPicture: return "picture";
  }
  return "?";
}

using StateHashes = std::array<std::uint64_t, 5>;  // eNormal ... eChecked

struct HashCase {
  eStyle style;
  float width, height;
  Look look;
  StateHashes hashes;
};


// "Crystal_40x16_default"; a fractional side reads 22_5.
inline std::string CaseName(const HashCase& c) {
  const auto side = [](float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    std::string name = text;
    for (char& ch : name) {
      if (ch == '.') ch = '_';
    }
    return name;
  };
  return std::string(*vitrel::NameOf(c.style)) + "_" + side(c.width) + "x" + side(c.height) + "_" + NameOf(c.look);
}

inline void PrintTo(const HashCase& c, std::ostream* os) { *os << CaseName(c); }

// FNV-1a over the size and every pixel value.
inline std::uint64_t HashImage(const Image& image) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto add = [&](std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) {
      hash ^= (value >> (8 * byte)) & 0xFF;
      hash *= 1099511628211ull;
    }
  };
  add(static_cast<std::uint32_t>(image.width));
  add(static_cast<std::uint32_t>(image.height));
  for (const Color pixel : image.pixels) add(pixel.Value());
  return hash;
}

struct Painter {
  SystemColorTable table;
  PictureRef picture = test::RingPicture();

  // The published frame of one state, painted as the control paints it.
  Image Paint(const HashCase& c, eState state) {
    Surface surface(&table, test::SharedFont());
    EXPECT_TRUE(surface.SetWidth(c.width).IsOk());
    EXPECT_TRUE(surface.SetHeight(c.height).IsOk());

    std::string caption = std::string(VitrelButton::kClassName);
    FaceView view;
    view.scaleWidth = c.width;
    view.scaleHeight = c.height;
    view.colorButtonHover = VitrelButton::kDefaultColorButtonHover;
    view.colorButtonUp = VitrelButton::kDefaultColorButtonUp;
    view.colorButtonDown = VitrelButton::kDefaultColorButtonDown;
    view.colorBright = VitrelButton::kDefaultColorBright;
    view.containerBackColor = Color::System(SystemColorTable::kButtonFace);
    view.translator = &table;
    if (c.look == Look::kCustom) {
      caption = "Hg Wy";
      view.colorButtonHover = Color(0x2050E0);
      view.colorButtonUp = Color(0x30A040);
      view.colorButtonDown = Color::System(SystemColorTable::kButtonFace);
      view.colorBright = Color(0x4010FF);
      view.containerBackColor = Color(0x5A7FA3);
    }
    if (c.look == Look::kPicture) {
      caption = "Picture & caption";
      view.picture = picture.get();
      view.pictureAlignment = static_cast<std::int32_t>(eAlignment::PIC_LEFT);
    }
    view.caption = caption;

    const test::Renderer renderer = FindStyle(c.style)->paint;
    PaintOutcome outcome;
    const Status painted = renderer(surface, view, state, outcome);
    EXPECT_TRUE(painted.IsOk()) << painted.Message();
    if (outcome.painted) {
      const Status finished =
          DrawCaptionAndPicture(surface, view.caption, view.picture, view.pictureAlignment,
                                outcome.cornerRadius.value_or(0), RoundToInt(c.width), RoundToInt(c.height),
                                CaptionLook{view.ink, view.placement});
      EXPECT_TRUE(finished.IsOk()) << finished.Message();
    }
    auto image = surface.GetImage();
    EXPECT_TRUE(image.IsOk());
    return *image.Value();
  }

  StateHashes HashAll(const HashCase& c) {
    StateHashes hashes{};
    for (std::size_t s = 0; s < hashes.size(); ++s) hashes[s] = HashImage(Paint(c, static_cast<eState>(s)));
    return hashes;
  }
};

using S = eStyle;
using L = Look;

// clang-format off
inline const HashCase kCases[] = {
    {S::XP_Button, 1, 1, L::kDefault, {0xb6a4f8437e676a65ull, 0xb6a4f8437e676a65ull, 0xb6a4f8437e676a65ull, 0xb6a4f8437e676a65ull, 0xb6a4f8437e676a65ull}},
    {S::XP_Button, 2, 3, L::kDefault, {0x3fe882a74f6aeba1ull, 0x3fe882a74f6aeba1ull, 0x3fe882a74f6aeba1ull, 0x3fe882a74f6aeba1ull, 0x3fe882a74f6aeba1ull}},
    {S::XP_Button, 3, 3, L::kDefault, {0xa01af9d9152daa43ull, 0xa01af9d9152daa43ull, 0xa01af9d9152daa43ull, 0xa01af9d9152daa43ull, 0xa01af9d9152daa43ull}},
    {S::XP_Button, 5, 5, L::kDefault, {0x898871858e0dfa37ull, 0x2d4ba1e130aaf1bdull, 0x60553e45197cabc9ull, 0x15ee810999523a65ull, 0x898871858e0dfa37ull}},
    {S::XP_Button, 4, 8, L::kDefault, {0xf5da5627da80bf65ull, 0xcff11e49f201c8b1ull, 0x39b9437d9b8a78b5ull, 0xf06f7dc844289c5dull, 0xf5da5627da80bf65ull}},
    {S::XP_Button, 9, 7, L::kDefault, {0x06e638b84e2fdb1bull, 0x4625603bc7401f67ull, 0x4d84b5a934017bc6ull, 0x7b8b9e728bcab904ull, 0x06e638b84e2fdb1bull}},
    {S::XP_Button, 17, 11, L::kDefault, {0x9ea3e77f01ca91ccull, 0x1e0278794d91fdf7ull, 0x0850711a2d485882ull, 0x1a9788b119e12cf8ull, 0x9ea3e77f01ca91ccull}},
    {S::XP_Button, 22.5, 13.5, L::kDefault, {0x95285eb93b5b0468ull, 0x34aaada322e7f7ecull, 0xd7a68bd0b6831c05ull, 0xcb2c28b5c9e3e897ull, 0x95285eb93b5b0468ull}},
    {S::XP_Button, 40, 16, L::kDefault, {0x85884d57a3e53023ull, 0x808d8f02276b48acull, 0xd62e4472fd410981ull, 0x6d361124fc9cd18eull, 0x85884d57a3e53023ull}},
    {S::XP_Button, 61, 33, L::kDefault, {0x0685480f2750937bull, 0x5e32193308f8ac88ull, 0x49f92bbeae4f3da1ull, 0xbc195a15d2498eabull, 0x0685480f2750937bull}},
    {S::XP_Button, 195, 119, L::kDefault, {0x2c36765212416feeull, 0x4d7c69790bd39484ull, 0x43ababd08070c8baull, 0xf40fe6bcf7e713c8ull, 0x2c36765212416feeull}},
    {S::XP_Button, 800, 240, L::kDefault, {0xea57747db2af6187ull, 0x0c9a2d1feb1ae030ull, 0x83156e04a0f64ecfull, 0xea5bcce531611af3ull, 0xea57747db2af6187ull}},
    {S::XP_Button, 1, 1, L::kCustom, {0xb6a4f8437e676a65ull, 0xb6a4f8437e676a65ull, 0xb6a4f8437e676a65ull, 0xb6a4f8437e676a65ull, 0xb6a4f8437e676a65ull}},
    {S::XP_Button, 2, 3, L::kCustom, {0x3fe882a74f6aeba1ull, 0x3fe882a74f6aeba1ull, 0x3fe882a74f6aeba1ull, 0x3fe882a74f6aeba1ull, 0x3fe882a74f6aeba1ull}},
    {S::XP_Button, 3, 3, L::kCustom, {0xa01af9d9152daa43ull, 0xa01af9d9152daa43ull, 0xa01af9d9152daa43ull, 0xa01af9d9152daa43ull, 0xa01af9d9152daa43ull}},
    {S::XP_Button, 5, 5, L::kCustom, {0x898871858e0dfa37ull, 0x2d4ba1e130aaf1bdull, 0x60553e45197cabc9ull, 0x15ee810999523a65ull, 0x898871858e0dfa37ull}},
    {S::XP_Button, 4, 8, L::kCustom, {0xf5da5627da80bf65ull, 0xcff11e49f201c8b1ull, 0x39b9437d9b8a78b5ull, 0xf06f7dc844289c5dull, 0xf5da5627da80bf65ull}},
    {S::XP_Button, 9, 7, L::kCustom, {0x06e638b84e2fdb1bull, 0x4625603bc7401f67ull, 0x4d84b5a934017bc6ull, 0x7b8b9e728bcab904ull, 0x06e638b84e2fdb1bull}},
    {S::XP_Button, 17, 11, L::kCustom, {0x5182c40bafba78aaull, 0x629a567d58f3baeeull, 0x7cc28dc009841bdfull, 0x232dd20ff7c9934dull, 0x5182c40bafba78aaull}},
    {S::XP_Button, 22.5, 13.5, L::kCustom, {0x15ddda5b5129f50bull, 0x469342d6dde63d90ull, 0xded3a2cf86662fd1ull, 0x995f74ad3bfc7135ull, 0x15ddda5b5129f50bull}},
    {S::XP_Button, 40, 16, L::kCustom, {0x51da35dad4103ac2ull, 0xbaee93f8e9a9fad2ull, 0xdca24c51c06f0da0ull, 0x26916727ffeb67e9ull, 0x51da35dad4103ac2ull}},
    {S::XP_Button, 61, 33, L::kCustom, {0xd3826a9c6db8990bull, 0xd150d30ad20fe736ull, 0xda039cc540aa0058ull, 0x6b17ca713e87af8aull, 0xd3826a9c6db8990bull}},
    {S::XP_Button, 195, 119, L::kCustom, {0xaa47bfdab814292bull, 0x850492b162a7f71full, 0x8a74d6bf665f5047ull, 0xa95729bfbd4fded1ull, 0xaa47bfdab814292bull}},
    {S::XP_Button, 800, 240, L::kCustom, {0xacd0c20dfac79f83ull, 0x6375dabe52dae63dull, 0x1564f5cd3abcca9bull, 0x391888ce4f8739bfull, 0xacd0c20dfac79f83ull}},
    {S::XP_Button, 40, 16, L::kPicture, {0x16abb97d1942491eull, 0xca0020528ba02705ull, 0xc6c2e19c0a73376bull, 0x7a91be8722004a4full, 0x16abb97d1942491eull}},
    {S::XP_Button, 195, 119, L::kPicture, {0xcb9c8d265b43f1fcull, 0x0df052fe20844dd6ull, 0x14d3ec4a244e9dc0ull, 0x99d62b1bbf9ce176ull, 0xcb9c8d265b43f1fcull}},
    {S::XP_ToolBarButton, 1, 1, L::kDefault, {0x995ce9dda3fc03f9ull, 0x0d596f039f5a3595ull, 0x995ce9dda3fc03f9ull, 0x8b75e2b4879ed2aeull, 0x445b2b1d8e88bc70ull}},
    {S::XP_ToolBarButton, 2, 3, L::kDefault, {0xa764a879c0ce2f54ull, 0x0baf4af37ce6ae32ull, 0xa764a879c0ce2f54ull, 0x831ae15612fb15ceull, 0xd804cbd6f43f7d7bull}},
    {S::XP_ToolBarButton, 3, 3, L::kDefault, {0x1e03bc2f11b77199ull, 0xd5de0c9938f9b265ull, 0x1e03bc2f11b77199ull, 0x41e28ac57ae86fcaull, 0x870b75072b7a5f71ull}},
    {S::XP_ToolBarButton, 5, 5, L::kDefault, {0xc7ea52a4bfab18b9ull, 0xca5303570e5fe700ull, 0xc7ea52a4bfab18b9ull, 0x3f0aad5abac0e178ull, 0x61b2bcef6b81e7b4ull}},
    {S::XP_ToolBarButton, 4, 8, L::kDefault, {0x402823b177d96bc9ull, 0xbd2d797167505b55ull, 0x402823b177d96bc9ull, 0x56d4c0f2a303548dull, 0xaf5528b2950b55f5ull}},
    {S::XP_ToolBarButton, 9, 7, L::kDefault, {0x7f3080d7aebd0837ull, 0xe70277a2e3f827e8ull, 0x7f3080d7aebd0837ull, 0xe1a97eb6cc6192ceull, 0x56b1a23b32d6999eull}},
    {S::XP_ToolBarButton, 17, 11, L::kDefault, {0x149007ebe5fb54a3ull, 0x672c02e03c7c7defull, 0x149007ebe5fb54a3ull, 0x6966db102ae52995ull, 0x21a3b874ade2570aull}},
    {S::XP_ToolBarButton, 22.5, 13.5, L::kDefault, {0xbcd655c00fd91e3dull, 0x59c913c9113cb7dbull, 0xbcd655c00fd91e3dull, 0x9a24982c11009732ull, 0x4bca629d271b8e7full}},
    {S::XP_ToolBarButton, 40, 16, L::kDefault, {0x9fc658b20404398cull, 0x7fe7e96e258f8096ull, 0x9fc658b20404398cull, 0x1c5cd422b7a10250ull, 0x07da38998744c85dull}},
    {S::XP_ToolBarButton, 61, 33, L::kDefault, {0x3a5c876a1ea0914bull, 0x1a7e8cc3ac655250ull, 0x3a5c876a1ea0914bull, 0x435d25bd0f8a157eull, 0x1e9db39b3762d131ull}},
    {S::XP_ToolBarButton, 195, 119, L::kDefault, {0xccb9c17e152a2b59ull, 0x92c18931eb518af4ull, 0xccb9c17e152a2b59ull, 0xeec08edfe3438f1eull, 0x8a4544d63bfa1ab7ull}},
    {S::XP_ToolBarButton, 800, 240, L::kDefault, {0xb55f8d5ba7768e58ull, 0xb864e99848c58652ull, 0xb55f8d5ba7768e58ull, 0x4add1a0c71ab8d31ull, 0x1ca281290ca096efull}},
    {S::XP_ToolBarButton, 1, 1, L::kCustom, {0xc5dd406a248d0025ull, 0x0d596f039f5a3595ull, 0xc5dd406a248d0025ull, 0x8b75e2b4879ed2aeull, 0x445b2b1d8e88bc70ull}},
    {S::XP_ToolBarButton, 2, 3, L::kCustom, {0xa4f32b43d7bb8d34ull, 0x0baf4af37ce6ae32ull, 0xa4f32b43d7bb8d34ull, 0x831ae15612fb15ceull, 0xd804cbd6f43f7d7bull}},
    {S::XP_ToolBarButton, 3, 3, L::kCustom, {0x6438c9bdc832a245ull, 0xd5de0c9938f9b265ull, 0x6438c9bdc832a245ull, 0x41e28ac57ae86fcaull, 0x870b75072b7a5f71ull}},
    {S::XP_ToolBarButton, 5, 5, L::kCustom, {0x53b6921c1870e265ull, 0x258f858ad818877cull, 0x53b6921c1870e265ull, 0xd2de4689d7bebba8ull, 0xedd67222efb0920cull}},
    {S::XP_ToolBarButton, 4, 8, L::kCustom, {0x4fbd42b62b77ccc9ull, 0xb1290e7d7053eab5ull, 0x4fbd42b62b77ccc9ull, 0xa682c58285ec02bdull, 0x81a3aac317baff45ull}},
    {S::XP_ToolBarButton, 9, 7, L::kCustom, {0x041a8174fcc88817ull, 0xfe0d7a1deb796418ull, 0x041a8174fcc88817ull, 0x7279b3019e35098eull, 0x9a6c577e7f265196ull}},
    {S::XP_ToolBarButton, 17, 11, L::kCustom, {0xe238810526f5a3a5ull, 0x9240e42829b3bf0aull, 0xe238810526f5a3a5ull, 0xb126a624340c9075ull, 0xf2db19fa60e4090bull}},
    {S::XP_ToolBarButton, 22.5, 13.5, L::kCustom, {0x1fa3779a62942cacull, 0x8a788946d2c7c89aull, 0x1fa3779a62942cacull, 0xa3f59602ec247a68ull, 0x181a83783947f4beull}},
    {S::XP_ToolBarButton, 40, 16, L::kCustom, {0xfb7ddc101b269196ull, 0xd21736292353f168ull, 0xfb7ddc101b269196ull, 0xb9ce1f075bf806b9ull, 0xf4854a9841e3efefull}},
    {S::XP_ToolBarButton, 61, 33, L::kCustom, {0x1f8974000be6f516ull, 0x747e7ab5ec006053ull, 0x1f8974000be6f516ull, 0x02b5d872be9bbc26ull, 0xa2158385fb0778c2ull}},
    {S::XP_ToolBarButton, 195, 119, L::kCustom, {0xfb730a408e0881beull, 0x8162db3f2d35605bull, 0xfb730a408e0881beull, 0x140f76b84cd6a9baull, 0x961250074aaded4aull}},
    {S::XP_ToolBarButton, 800, 240, L::kCustom, {0xc8b5ab7e09530effull, 0x63296f5fa81dc650ull, 0xc8b5ab7e09530effull, 0x34c7c37c855fa3edull, 0x7690646283cdce4aull}},
    {S::XP_ToolBarButton, 40, 16, L::kPicture, {0x5343f5bd846f3d69ull, 0x10628bf1926cdc12ull, 0x5343f5bd846f3d69ull, 0x8244a8044e5496adull, 0x0edf3f48dbe8ce71ull}},
    {S::XP_ToolBarButton, 195, 119, L::kPicture, {0xe10a11e7d11572daull, 0x59227cbdad9785b0ull, 0xe10a11e7d11572daull, 0x21122e5722ff88a6ull, 0xb13f706f72b5d9f6ull}},
    {S::Crystal, 1, 1, L::kDefault, {0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull}},
    {S::Crystal, 2, 3, L::kDefault, {0xe8b5ce78208ad4f4ull, 0xe8b5ce78208ad4f4ull, 0xe8b5ce78208ad4f4ull, 0xee273660e412dd48ull, 0xe8b5ce78208ad4f4ull}},
    {S::Crystal, 3, 3, L::kDefault, {0xc9862ab53d307c21ull, 0xc9862ab53d307c21ull, 0xc9862ab53d307c21ull, 0xea3038a40dfd8bc1ull, 0xc9862ab53d307c21ull}},
    {S::Crystal, 5, 5, L::kDefault, {0x749441cc90e572d1ull, 0x749441cc90e572d1ull, 0x749441cc90e572d1ull, 0xc3366df6ac57dd45ull, 0x749441cc90e572d1ull}},
    {S::Crystal, 4, 8, L::kDefault, {0xe66b441abf075e16ull, 0xe66b441abf075e16ull, 0xe66b441abf075e16ull, 0x257fc475cfb4b0a2ull, 0xe66b441abf075e16ull}},
    {S::Crystal, 9, 7, L::kDefault, {0x9b21618563002c83ull, 0x9b21618563002c83ull, 0x9b21618563002c83ull, 0xc0f28f096214dd17ull, 0x9b21618563002c83ull}},
    {S::Crystal, 17, 11, L::kDefault, {0x719d6a0a9bab09b7ull, 0x719d6a0a9bab09b7ull, 0x719d6a0a9bab09b7ull, 0xc028d5b1ff83009full, 0x719d6a0a9bab09b7ull}},
    {S::Crystal, 22.5, 13.5, L::kDefault, {0x3b05d4c9f09c2815ull, 0x3b05d4c9f09c2815ull, 0x3b05d4c9f09c2815ull, 0x608f53fc6930925cull, 0x3b05d4c9f09c2815ull}},
    {S::Crystal, 40, 16, L::kDefault, {0xf632445b9fb66269ull, 0xf632445b9fb66269ull, 0xf632445b9fb66269ull, 0x53d69f861159ac8eull, 0xf632445b9fb66269ull}},
    {S::Crystal, 61, 33, L::kDefault, {0x89f1383d383ab4b3ull, 0x89f1383d383ab4b3ull, 0x89f1383d383ab4b3ull, 0x8381e2fdfbc1450full, 0x89f1383d383ab4b3ull}},
    {S::Crystal, 195, 119, L::kDefault, {0xabb196dbc8478eccull, 0xabb196dbc8478eccull, 0xabb196dbc8478eccull, 0xb710f8a1cd2b0ad0ull, 0xabb196dbc8478eccull}},
    {S::Crystal, 800, 240, L::kDefault, {0x1b9dc0886f904ebeull, 0x1b9dc0886f904ebeull, 0x1b9dc0886f904ebeull, 0xdba66a3f4bba6f37ull, 0x1b9dc0886f904ebeull}},
    {S::Crystal, 1, 1, L::kCustom, {0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull}},
    {S::Crystal, 2, 3, L::kCustom, {0xcd2cca8b0311d004ull, 0xa02317087f485578ull, 0xcd2cca8b0311d004ull, 0x7060c3f4077203f4ull, 0xa02317087f485578ull}},
    {S::Crystal, 3, 3, L::kCustom, {0xc9b849c9331207e1ull, 0x445454c32d653521ull, 0xc9b849c9331207e1ull, 0xb1f2d0114cfc7141ull, 0x445454c32d653521ull}},
    {S::Crystal, 5, 5, L::kCustom, {0xa57a835e2123ff39ull, 0xd0448bdbdae99471ull, 0xa57a835e2123ff39ull, 0xff02d205f45c0b5dull, 0xd0448bdbdae99471ull}},
    {S::Crystal, 4, 8, L::kCustom, {0xee09ef0c33c0f485ull, 0x6cf1013a31071b65ull, 0xee09ef0c33c0f485ull, 0x87bde9529df92f6cull, 0x6cf1013a31071b65ull}},
    {S::Crystal, 9, 7, L::kCustom, {0x1e6b022db15853e7ull, 0xa05dc42b52ad327full, 0x1e6b022db15853e7ull, 0x81a39a5707f504a7ull, 0xa05dc42b52ad327full}},
    {S::Crystal, 17, 11, L::kCustom, {0x46796c4780a36230ull, 0xe7c66f25bb5389efull, 0x46796c4780a36230ull, 0xfb02889bdd8d1871ull, 0xe7c66f25bb5389efull}},
    {S::Crystal, 22.5, 13.5, L::kCustom, {0x720ce50677c662d9ull, 0x98619e736acb0047ull, 0x720ce50677c662d9ull, 0x2498c0961c4cb47eull, 0x98619e736acb0047ull}},
    {S::Crystal, 40, 16, L::kCustom, {0xdb96a922fc500f40ull, 0x404db24e4026123bull, 0xdb96a922fc500f40ull, 0x58cee0451e459ac0ull, 0x404db24e4026123bull}},
    {S::Crystal, 61, 33, L::kCustom, {0x49b5e1c21983efdeull, 0xdc635133cb636110ull, 0x49b5e1c21983efdeull, 0x0d2da85926432331ull, 0xdc635133cb636110ull}},
    {S::Crystal, 195, 119, L::kCustom, {0xdebe3201d8e4237eull, 0x99d60681c71734b4ull, 0xdebe3201d8e4237eull, 0x697425e0a9676246ull, 0x99d60681c71734b4ull}},
    {S::Crystal, 800, 240, L::kCustom, {0x4ba1c0aee2e4fbadull, 0x854e60385228b2e9ull, 0x4ba1c0aee2e4fbadull, 0xda8f417238b7cdbcull, 0x854e60385228b2e9ull}},
    {S::Crystal, 40, 16, L::kPicture, {0x5880fe4cb5731af1ull, 0x5880fe4cb5731af1ull, 0x5880fe4cb5731af1ull, 0x6491d7aa6c1ecdcfull, 0x5880fe4cb5731af1ull}},
    {S::Crystal, 195, 119, L::kPicture, {0x54f2c2d441236b0bull, 0x54f2c2d441236b0bull, 0x54f2c2d441236b0bull, 0xf464679d8dd008c5ull, 0x54f2c2d441236b0bull}},
    {S::IceBlock, 1, 1, L::kDefault, {0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull}},
    {S::IceBlock, 2, 3, L::kDefault, {0xe8b5ce78208ad4f4ull, 0xe8b5ce78208ad4f4ull, 0xe8b5ce78208ad4f4ull, 0xee273660e412dd48ull, 0xe8b5ce78208ad4f4ull}},
    {S::IceBlock, 3, 3, L::kDefault, {0xc9862ab53d307c21ull, 0xc9862ab53d307c21ull, 0xc9862ab53d307c21ull, 0xea3038a40dfd8bc1ull, 0xc9862ab53d307c21ull}},
    {S::IceBlock, 5, 5, L::kDefault, {0xead6bbb51d596fedull, 0xead6bbb51d596fedull, 0xead6bbb51d596fedull, 0xde2713e259e76dbdull, 0xead6bbb51d596fedull}},
    {S::IceBlock, 4, 8, L::kDefault, {0xfdda050329d8b52aull, 0xfdda050329d8b52aull, 0xfdda050329d8b52aull, 0x23f0ce851a4f5273ull, 0xfdda050329d8b52aull}},
    {S::IceBlock, 9, 7, L::kDefault, {0x071002c486dbd7f3ull, 0x071002c486dbd7f3ull, 0x071002c486dbd7f3ull, 0xd878cd962b34bb67ull, 0x071002c486dbd7f3ull}},
    {S::IceBlock, 17, 11, L::kDefault, {0x65b7194defabe0a7ull, 0x65b7194defabe0a7ull, 0x65b7194defabe0a7ull, 0x9fe43d926574fd2bull, 0x65b7194defabe0a7ull}},
    {S::IceBlock, 22.5, 13.5, L::kDefault, {0x595122c45b69ca8cull, 0x595122c45b69ca8cull, 0x595122c45b69ca8cull, 0x0435da2cd72d11b5ull, 0x595122c45b69ca8cull}},
    {S::IceBlock, 40, 16, L::kDefault, {0x4d1ec68a2b32a57full, 0x4d1ec68a2b32a57full, 0x4d1ec68a2b32a57full, 0x961785e576a02c37ull, 0x4d1ec68a2b32a57full}},
    {S::IceBlock, 61, 33, L::kDefault, {0xfd9a5c6ce3b3d7c8ull, 0xfd9a5c6ce3b3d7c8ull, 0xfd9a5c6ce3b3d7c8ull, 0x7a5f21def95c93a7ull, 0xfd9a5c6ce3b3d7c8ull}},
    {S::IceBlock, 195, 119, L::kDefault, {0xfa5b290dc450f527ull, 0xfa5b290dc450f527ull, 0xfa5b290dc450f527ull, 0xbd8fc8144648d2caull, 0xfa5b290dc450f527ull}},
    {S::IceBlock, 800, 240, L::kDefault, {0xb4476ed0a711549dull, 0xb4476ed0a711549dull, 0xb4476ed0a711549dull, 0xe1ebbad42b116eaaull, 0xb4476ed0a711549dull}},
    {S::IceBlock, 1, 1, L::kCustom, {0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull, 0x4525653bd3535ae1ull}},
    {S::IceBlock, 2, 3, L::kCustom, {0xcd2cca8b0311d004ull, 0xa02317087f485578ull, 0xcd2cca8b0311d004ull, 0x7060c3f4077203f4ull, 0xa02317087f485578ull}},
    {S::IceBlock, 3, 3, L::kCustom, {0xc9b849c9331207e1ull, 0x445454c32d653521ull, 0xc9b849c9331207e1ull, 0xb1f2d0114cfc7141ull, 0x445454c32d653521ull}},
    {S::IceBlock, 5, 5, L::kCustom, {0x10f37e76e6282451ull, 0x650f5f8e7f3e2811ull, 0x10f37e76e6282451ull, 0x22ef209d8fbbbd61ull, 0x650f5f8e7f3e2811ull}},
    {S::IceBlock, 4, 8, L::kCustom, {0x4a4d269544c92987ull, 0xd303c7cb3fb31df7ull, 0x4a4d269544c92987ull, 0x883a4946c12e7aa6ull, 0xd303c7cb3fb31df7ull}},
    {S::IceBlock, 9, 7, L::kCustom, {0x1785e376fc5e4f23ull, 0x956a8c75a6bf3ed7ull, 0x1785e376fc5e4f23ull, 0xe641c8cd9de203abull, 0x956a8c75a6bf3ed7ull}},
    {S::IceBlock, 17, 11, L::kCustom, {0xa0d36f03dc85f025ull, 0x6a1b3c6b6fd54d53ull, 0xa0d36f03dc85f025ull, 0x5de4eeb0fe0e75b5ull, 0x6a1b3c6b6fd54d53ull}},
    {S::IceBlock, 22.5, 13.5, L::kCustom, {0x17947638dd09bd40ull, 0xbfcc67f75a17ad93ull, 0x17947638dd09bd40ull, 0x73b7aa1fcec7c065ull, 0xbfcc67f75a17ad93ull}},
    {S::IceBlock, 40, 16, L::kCustom, {0xd9d726d7e61941e2ull, 0x2de09d1af37033e1ull, 0xd9d726d7e61941e2ull, 0x9f58588faa04886eull, 0x2de09d1af37033e1ull}},
    {S::IceBlock, 61, 33, L::kCustom, {0x1261f5e58941aeb1ull, 0x2c2ce2e039f1d209ull, 0x1261f5e58941aeb1ull, 0xeb14b88b61570795ull, 0x2c2ce2e039f1d209ull}},
    {S::IceBlock, 195, 119, L::kCustom, {0xaf7cfe8cc00de363ull, 0xc2748874da7b7346ull, 0xaf7cfe8cc00de363ull, 0xa86b4202341e05e6ull, 0xc2748874da7b7346ull}},
    {S::IceBlock, 800, 240, L::kCustom, {0x7672514eaece3a42ull, 0x6c01744d311c9460ull, 0x7672514eaece3a42ull, 0x94dcb708a96e966eull, 0x6c01744d311c9460ull}},
    {S::IceBlock, 40, 16, L::kPicture, {0xfbe6bfafb51d00a5ull, 0xfbe6bfafb51d00a5ull, 0xfbe6bfafb51d00a5ull, 0x3227383f4c0c1909ull, 0xfbe6bfafb51d00a5ull}},
    {S::IceBlock, 195, 119, L::kPicture, {0x7fd5b7d987d839c4ull, 0x7fd5b7d987d839c4ull, 0x7fd5b7d987d839c4ull, 0x020690cbb157578cull, 0x7fd5b7d987d839c4ull}},
};
// clang-format on

}  // namespace vitrel::frame_hashes
