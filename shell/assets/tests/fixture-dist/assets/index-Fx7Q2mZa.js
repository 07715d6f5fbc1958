import{a as o}from"./chunk-Bq8Z1xYw.js";o("boot");
