// The public headers, the ones installed, include no private header: a
// private change then never touches what users compile against.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::set<std::string> PublicHeaders() {
  std::set<std::string> headers;
  std::stringstream list(VITREL_PUBLIC_HEADERS);
  for (std::string header; std::getline(list, header, ',');) {
    if (!header.empty()) headers.insert(header);
  }
  return headers;
}

TEST(PublicHeadersTest, IncludeOnlyPublicHeaders) {
  const std::set<std::string> headers = PublicHeaders();
  ASSERT_FALSE(headers.empty());
  const std::regex include(R"(^\s*#\s*include\s*<(vitrel/[^>]+)>)");
  for (const std::string& header : headers) {
    const std::filesystem::path path = std::filesystem::path(VITREL_SOURCE_DIR) / header;
    std::ifstream file(path);
    ASSERT_TRUE(file) << header << " is listed but not there";
    for (std::string line; std::getline(file, line);) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      EXPECT_EQ(headers.count(match[1].str()), 1u) << header << " includes the private " << match[1].str();
    }
  }
}

TEST(PublicHeadersTest, NoPrivateHeaderIsListed) {
  // A header that names itself private in its first comment stays out of the list.
  for (const std::string& header : PublicHeaders()) {
    std::ifstream file(std::filesystem::path(VITREL_SOURCE_DIR) / header);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("// Private to"), std::string::npos) << header;
  }
}

}  // namespace
