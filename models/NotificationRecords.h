/*
 * Plain value records whose numbers start at 0 and whose texts start empty. A notification owns
 * its user row outright, so copying an entry copies the whole row and no two entries share one.
 */
#pragma once

// The notification list entries, each with the service's full user row.

#include <cstdint>
#include <string>

#include "models/Record.h"

namespace yumbora {

// The service's user row inside a notification; not the signed-in UserModel.
struct User {
  std::int64_t id = 0;
  std::int64_t roleID = 0;
  std::string username;
  std::string permissions;
  std::string smsPermissions;
  std::string firstName;
  std::string lastName;
  std::string phoneNumber;
  std::string address;
  std::string referralCode;
  std::string referredBy;
  std::int64_t walletAmount = 0;
  std::string image;
  std::string coverImage;
  std::string newsletter;
  std::string deviceType;
  std::string deviceID;
  std::int64_t orderPlace = 0;
  std::int64_t orderAccept = 0;
  std::int64_t orderReject = 0;
  std::int64_t orderDelivered = 0;
  std::int64_t bookTable = 0;
  std::int64_t bookStatus = 0;
  std::int64_t importantUpdate = 0;
  std::string status;
  std::string deletedStatus;
  std::string created;
  std::string modified;
  std::string socialID;
  // Text here, and so is phoneVerify, whereas requiredVerification compares UserModel's members of
  // the same names with the number 0.
  std::string emailVerify;
  std::string phoneVerify;
  std::string ipAddress;
  std::string contactType;
  std::string mobile;
  std::string imageURL;
  std::string thumbURL;
};

struct NotificationModel {
  std::int64_t id = 0;
  std::int64_t restaurantId = 0;
  std::int64_t userID = 0;
  std::int64_t orderID = 0;
  std::string title;
  std::string content;
  std::string created;
  std::string status;
  std::string restaurantName;
  // Held by value, so there is no null to test for: until it is filled, it is a User with id 0.
  User user;
};

YUMBORA_DECLARE_RECORD(User);
YUMBORA_DECLARE_RECORD(NotificationModel);

}  // namespace yumbora
