shader "Plain" { }
