/*
 * Turns a backend error into the translated text a player reads. Each public function hands its
 * own table of error kinds to one shared lookup, so the same kind can read differently per
 * operation: InvalidParams means a wrong email or password when signing in, but an unknown account
 * when recovering one.
 */
#include "cloud/login_error_tips.h"

#include <initializer_list>

#include "app/shared/game_tools.h"

namespace leapgrid {
namespace {

using Kind = BackendErrorKind;

// The list only refers to its elements, which live until the end of the call that spells out the
// table, so an entry must not be kept beyond TipFor.
struct KindTip {
  std::initializer_list<Kind> kinds;
  const char* tip;
};

// The first entry naming the kind wins. A kind in no entry, such as TooManyRequests, gets the
// fallback text, a line break and the service's untranslated message.
std::string TipFor(const BackendError& error, std::initializer_list<KindTip> table, const char* otherwise) {
  for (const KindTip& entry : table) {
    for (Kind kind : entry.kinds) {
      if (kind == error.kind) return GameTools::GetTranslation(entry.tip);
    }
  }
  return GameTools::GetTranslation(otherwise) + "\n" + error.errorMessage;
}

}  // namespace

std::string LoginWithEmailErrorTip(const BackendError& error) {
  return TipFor(error,
                {{{Kind::InvalidParams, Kind::InvalidEmailOrPassword}, "邮箱或密码错误"},
                 {{Kind::AccountNotFound}, "账号不存在"},
                 {{Kind::ServiceUnavailable}, "服务器连接失败"}},
                "登录失败请重试");
}

std::string AddPasswordErrorTip(const BackendError& error) {
  return TipFor(error,
                {{{Kind::InvalidParams, Kind::InvalidPassword, Kind::InvalidEmailOrPassword}, "邮箱或密码错误"},
                 {{Kind::InvalidEmailAddress}, "无法找到邮箱地址"},
                 {{Kind::EmailAddressNotAvailable}, "该账号已存在"},
                 {{Kind::AccountAlreadyLinked}, "邮箱已被注册"},
                 {{Kind::ServiceUnavailable}, "服务器连接失败"}},
                "出现错误");
}

std::string SendAccountRecoveryEmailErrorTip(const BackendError& error) {
  return TipFor(error,
                {{{Kind::InvalidParams, Kind::InvalidAccount}, "账号不存在"},
                 {{Kind::InvalidEmailAddress}, "无法找到邮箱地址"},
                 {{Kind::ServiceUnavailable}, "服务器连接失败"}},
                "出现错误");
}

}  // namespace leapgrid
