#pragma once
// What an app tells the ad network about one ad request: test devices, targeting, extras.
// Built with the builder, then handed to a load:
//
//   AdRequest request = AdRequest::Builder()
//                           .addTestDevice(AdRequest::kTestDeviceSimulator)
//                           .addKeyword("game")
//                           .setGender(Gender::Male)
//                           .setBirthday(std::chrono::year{1985} / 1 / 1)
//                           .tagForChildDirectedTreatment(false)
//                           .addExtra("color_bg", "9B30FF")
//                           .build();
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quench::adnet {

enum class Gender { Unknown, Male, Female };

class AdRequest {
 public:
  // The test-device id that stands for any emulator or simulator.
  static constexpr std::string_view kTestDeviceSimulator = "SIMULATOR";

  class Builder {
   public:
    Builder& addTestDevice(std::string deviceId);
    Builder& addKeyword(std::string keyword);
    Builder& setGender(Gender gender);
    Builder& setBirthday(std::chrono::year_month_day birthday);
    Builder& tagForChildDirectedTreatment(bool childDirected);
    // A later value for the same key replaces the earlier one.
    Builder& addExtra(std::string key, std::string value);
    AdRequest build() const;

   private:
    std::vector<std::string> testDevices_;
    std::vector<std::string> keywords_;
    std::optional<Gender> gender_;
    std::optional<std::chrono::year_month_day> birthday_;
    std::optional<bool> childDirected_;
    std::map<std::string, std::string> extras_;
  };

  // An empty request: no test devices, keywords, targeting or extras.
  AdRequest() = default;

  const std::vector<std::string>& testDevices() const { return testDevices_; }
  bool isTestDevice(std::string_view deviceId) const;
  const std::vector<std::string>& keywords() const { return keywords_; }
  std::optional<Gender> gender() const { return gender_; }
  std::optional<std::chrono::year_month_day> birthday() const { return birthday_; }
  // Unset unless the builder tagged the request either way.
  std::optional<bool> childDirectedTreatment() const { return childDirected_; }
  const std::map<std::string, std::string>& extras() const { return extras_; }
  bool isEmpty() const;

 private:
  std::vector<std::string> testDevices_;
  std::vector<std::string> keywords_;
  std::optional<Gender> gender_;
  std::optional<std::chrono::year_month_day> birthday_;
  std::optional<bool> childDirected_;
  std::map<std::string, std::string> extras_;
};

}  // namespace quench::adnet
