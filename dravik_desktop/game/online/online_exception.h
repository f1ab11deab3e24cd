#pragma once
// The one failure of every online call: a ready Arabic text the screens show
// as it is and, when the server answered with an error status, that status
// (screens tell 403 and 404 apart by it).

#include <QString>

#include <optional>
#include <stdexcept>

namespace dravik {

class OnlineException : public std::runtime_error {
 public:
  explicit OnlineException(const QString& message, std::optional<int> status = std::nullopt)
      : std::runtime_error(message.toStdString()), message(message), status(status) {}

  QString message;
  std::optional<int> status;  // the HTTP status of 400 and above, none for every other failure
};

namespace OnlineText {
inline constexpr const char* unclear = "رد غير مفهوم من الخادم";
inline constexpr const char* noConnection = "تعذر الاتصال. تأكد من الإنترنت وحاول مجدداً.";
inline constexpr const char* noAnswer = "الخادم لا يستجيب";
inline constexpr const char* noAddress = "اكتب عنوان الخادم أولاً";
inline constexpr const char* badAddress = "عنوان الخادم غير صحيح";
inline constexpr const char* secureOnly = "لا يُرسل الرمز إلا إلى خادم باتصال آمن (https)";
inline constexpr const char* noServers = "تعذر الوصول إلى السيرفرات. تأكد من اتصالك بالإنترنت وحاول مجدداً.";
}  // namespace OnlineText

}  // namespace dravik
