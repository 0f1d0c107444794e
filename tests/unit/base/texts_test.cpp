/*
 * Compares each constant in texts with testing::Gbk applied to its UTF-8 spelling. A wrong byte in
 * any escaped constant then fails with the readable text beside it.
 */
#include "base/texts.hpp"

#include <gtest/gtest.h>

#include "support/gbk.hpp"

namespace morvik {
namespace {

// The constants are GBK escapes; these are the texts a subscriber reads.
TEST(Texts, AreTheGbkFormOfTheSystemsOwnWords) {
  const std::pair<std::string_view, const char*> cases[] = {
      {texts::kAppTitle, "Morvik选股器"},
      {texts::kCaptionNotice, "提示"},
      {texts::kCaptionError, "错误"},
      {texts::kServerUnreachable, "服务器地址连接不上，请更改服务器地址！"},
      {texts::kNeedSixCharacters, "请输入6位的用户名与密码!"},
      {texts::kAccountExpired, "此帐户已过期，到期日期为："},
      {texts::kWrongCredentials, "用户名或密码错"},
      {texts::kUserIdPrefix, "用户名："},
      {texts::kUserIdInitial, "用户号"},
      {texts::kExpiryPrefix, "本帐号到期时间："},
      {texts::kLinkLost, "与服务器通讯失败,系统重启!"},
  };
  // Each pair holds the constant and its UTF-8 spelling. The spelling is streamed so a failure
  // shows which text differs.
  for (const auto& [constant, utf8] : cases) EXPECT_EQ(constant, testing::Gbk(utf8)) << utf8;
}

}  // namespace
}  // namespace morvik
