#pragma once

// Every record type with a codec, for the tests and the fuzz target that run
// over all of them.

#include <tuple>

#include "models/AccountRecords.h"
#include "models/AddressRecords.h"
#include "models/BasketRecords.h"
#include "models/ChatRecords.h"
#include "models/DineInRecords.h"
#include "models/HelpRecords.h"
#include "models/ListingRecords.h"
#include "models/MenuRecords.h"
#include "models/NotificationRecords.h"
#include "models/OfferRecords.h"
#include "models/OrderRecords.h"
#include "models/ReservationRecords.h"
#include "models/RestaurantRecords.h"
#include "models/ReviewRecords.h"

namespace yumbora::tests {

using AllRecordTypes =
    std::tuple<PickupTiming, TimeSlotModel, OrderTimesModel, PaymentMethodModel, SurchargeModel, PromotionModel,
               OfferTextModel, TableStatusModel, TableModel, BusineesModel, CustomerModel, RestaurantDetailModel,
               SubAddOnModel, AddOnModel, VaraintModel, RestaurantMenuModel, CategoryModels, CuisineModel, BannerModel,
               RestaurantListModel, ReviewModel, OfferModel, VoucherModel, OfferAllModel, OfferCheckModel,
               CheckOutListModel, UserCartModel, CheckoutModel, DietaryModel, OrderModel, UserModel, SiteSettingsModel,
               ReferralSettingsModel, CardModel, WalletModel, RefferralModel, AddressModel, PostCodeModel,
               ReservationModel, FavoriteRestaurantModel, User, NotificationModel, RestaurantChatList, ChatMessageModel,
               OrderDataModel, QuestionModel, HelpModel, FQAQuestionModel, FQAModel, OrderAddOnModel,
               OrderIngredientModel, IngredientModel, DineInAddOnModel, ProductModel, OrderProductModel,
               PaymentOrderModel, DineInOrderModel>;

}  // namespace yumbora::tests
