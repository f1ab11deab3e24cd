#pragma once
// How the readers of the saved form treat the keys that the public world of an
// online round leaves out.

namespace dravik {

/// While one lives on this thread, the record readers take the keys that the
/// public world of an online round drops and a save always holds (the unit maps
/// of armies, air wings and fleets, a country's "aiTarget") as empty rather
/// than refusing the record: an online client reads its assembled state so,
/// while a save missing them stays broken.
class PublicFormReading {
 public:
  PublicFormReading();
  ~PublicFormReading();
  PublicFormReading(const PublicFormReading&) = delete;
  PublicFormReading& operator=(const PublicFormReading&) = delete;

 private:
  bool previous_;
};

bool readingPublicForm();

}  // namespace dravik
