/*
 * Collects the settings of an ad request in a Builder and copies them into an AdRequest, which
 * then answers questions about them. The setters return the builder so that calls chain.
 */
#include "packages/adnet/AdRequest.h"

#include <algorithm>

namespace quench::adnet {

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string deviceId) {
  testDevices_.push_back(std::move(deviceId));
  return *this;
}

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string keyword) {
  keywords_.push_back(std::move(keyword));
  return *this;
}

AdRequest::Builder& AdRequest::Builder::setGender(Gender gender) {
  gender_ = gender;
  return *this;
}

AdRequest::Builder& AdRequest::Builder::setBirthday(std::chrono::year_month_day birthday) {
  birthday_ = birthday;
  return *this;
}

AdRequest::Builder& AdRequest::Builder::tagForChildDirectedTreatment(bool childDirected) {
  childDirected_ = childDirected;
  return *this;
}

AdRequest::Builder& AdRequest::Builder::addExtra(std::string key, std::string value) {
  extras_[std::move(key)] = std::move(value);
  return *this;
}

// Copies instead of moving, so one builder can build several requests and later changes to it
// leave earlier ones alone.
AdRequest AdRequest::Builder::build() const {
  AdRequest r;
  r.testDevices_ = testDevices_;
  r.keywords_ = keywords_;
  r.gender_ = gender_;
  r.birthday_ = birthday_;
  r.childDirected_ = childDirected_;
  r.extras_ = extras_;
  return r;
}

bool AdRequest::isTestDevice(std::string_view deviceId) const {
  return std::find(testDevices_.begin(), testDevices_.end(), deviceId) != testDevices_.end();
}

// Asks whether a value was set, not what it is: a request tagged false for child-directed
// treatment is not empty.
bool AdRequest::isEmpty() const {
  return testDevices_.empty() && keywords_.empty() && !gender_ && !birthday_ && !childDirected_ &&
         extras_.empty();
}

}  // namespace quench::adnet
