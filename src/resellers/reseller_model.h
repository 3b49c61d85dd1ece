#pragma once
// One reseller of the list file. The fields are the element names of the file's "item".
#include <string>

namespace parvel {

class ResellerModel {
 public:
  // Stands for a distance that is not known.
  static constexpr float kUnknownDistance = 99999.f;

  std::string company;
  std::string street;
  std::string town;
  std::string zip;
  std::string tel;
  std::string cell;
  std::string email;
  std::string latitude;
  std::string longitude;
  float distance = kUnknownDistance;  // kilometres from the user

  // The coordinates in the culture-independent form; -1 when the text does not parse.
  float latitudeAsFloat() const;
  float longitudeAsFloat() const;
  bool isLocationValid() const;
};

}  // namespace parvel
