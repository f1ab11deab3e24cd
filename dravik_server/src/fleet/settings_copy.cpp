// Copying the main server's shared settings to one node of the fleet: when it
// goes live, and for every ready node when the owner asks.

#include "fleet/settings_copy.h"

#include <boost/json.hpp>

#include "admin_keys.h"
#include "data_files.h"
#include "model/json_util.h"
#include "shared_records.h"

namespace dravik {

SettingsCopy::SettingsCopy(Wiring wiring) : w_(std::move(wiring)) {}

void SettingsCopy::to(const std::string& id, std::function<void(std::optional<std::string>)> done) {
  if (!w_.nodes->byId(id)) return done("السيرفر غير موجود");
  // Notes go on the record while it is listed; a removed node keeps none.
  auto note = [this, id](const std::string& text) {
    if (NodeRecord* r = w_.nodes->byId(id)) {
      r->note(w_.clock(), text);
      try {
        w_.nodes->save();
      } catch (const std::exception& e) {
        w_.log(std::string("could not save the fleet: ") + e.what());
      }
    }
  };
  // One relayed copy; failed gets the error text of a failed answer.
  auto copy = [this, id, note, done](const std::string& path, std::string body, const std::string& failedNote,
                                     std::function<void()> next) {
    const NodeRecord* r = w_.nodes->byId(id);
    if (!r) return done("السيرفر غير موجود");
    w_.nodes->forward(*r, "POST", path, std::move(body),
                      [this, note, done, failedNote, next](int status, std::string answer) {
                        w_.strand.post([note, done, failedNote, next, status, answer = std::move(answer)] {
                          if (const std::optional<std::string> error = relayError(status, answer)) {
                            note(failedNote + *error);
                            return done(error);
                          }
                          next();
                        });
                      });
  };
  auto push = [this, copy, note, done] {
    std::error_code ec;
    if (!std::filesystem::exists(w_.pushKeyFile, ec)) {
      note("تم نسخ الإعدادات المشتركة");
      return done(std::nullopt);
    }
    std::string key;
    try {
      key = readFileBytes(w_.pushKeyFile);
    } catch (const std::exception& e) {
      note(std::string("تعذر نسخ مفتاح الإشعارات: ") + e.what());
      return done(std::string(e.what()));
    }
    copy("/admin/push-config", std::move(key), "تعذر نسخ مفتاح الإشعارات: ", [note, done] {
      note("تم نسخ الإعدادات المشتركة");
      done(std::nullopt);
    });
  };
  auto registryLink = [this, copy, push] {
    copy("/admin/registry-config",
         writeJson(json::object{{"url", w_.publicUrl}, {"key", w_.records->registryKey()}}),
         "تعذر ربط قاعدة التسجيل الموحدة: ", push);
  };
  auto words = [this, id, registryLink] { w_.records->shareBadWords(id, registryLink); };
  auto chatKeys = [this, id, words] {
    if (w_.keys.adminChatKey.empty()) return words();
    w_.records->shareAdminChat(id, words);
  };
  if (w_.bans.empty()) return chatKeys();
  w_.records->shareBans(id, chatKeys);
}

}  // namespace dravik
