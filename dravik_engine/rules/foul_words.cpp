#include "rules/foul_words.h"

namespace dravik {

// Written as the filter compares them, so "bulshit" stands for "bullshit" and
// every spelling with doubled letters. Place names of both atlases must stay
// clear of the list (a test reads them all).
// clang-format off
const std::array<std::string_view, 112> kFoulWords = {
    // Arabic words
    "كلب", "كلاب", "حمار", "حمير", "خنزير", "خنازير", "حيوان", "جحش", "بهيم", "بغل",
    "حثاله", "غبي", "اغبياء", "اهبل", "اهطل", "عبيط", "مغفل", "احمق", "تافه", "حقير",
    "وسخ", "قذر", "زباله", "نذل", "واطي", "سافل", "منحط", "وضيع", "خسيس", "لقيط",
    "معفن", "نجس", "ملعون", "يلعن", "حرامي", "زاني", "فاجر", "داعر", "ديوث", "عرص",
    "معرص", "لوطي", "مخنث", "شرموط", "شراميط", "قحبه", "قحاب", "عاهره", "عواهر", "منيوك",
    "منايك", "متناك", "نياك", "كس", "كسمك", "كسختك", "طيز", "زب", "زبر", "خراء",
    "طز",
    // Arabic phrases
    "ابن حرام", "ابن زنا", "ولد زنا", "ابن كلب",
    // Latin letters
    "fuck", "fucker", "fucking", "motherfucker", "shit", "shithead", "bulshit", "dipshit", "bitch", "bastard",
    "ashole", "arsehole", "dick", "dickhead", "cunt", "pusy", "whore", "slut", "skank", "twat",
    "wanker", "bolocks", "cocksucker", "douchebag", "jackas", "dumbas", "fagot", "idiot", "stupid", "crap",
    "scumbag", "sharmota", "sharmouta", "kosomak", "manyak", "metnak", "hmar", "kalb", "ahbal", "zebi",
    "kus",
    // Arabic written in Latin letters, digits standing for letters
    "3ars", "5ara", "7mar", "7ayawan", "ka7ba", "a7a",
};
// clang-format on

}  // namespace dravik
